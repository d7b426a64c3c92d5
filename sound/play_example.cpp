/*
 * Turns the steps of the chosen example into note numbers and plays them column by column. On the
 * speaker the voices of a column follow one another, a full beat each, because playTone returns
 * only when its tone has ended; on MIDI the column is collected first and sent as one chord.
 */
#include "sound/pitch_table.h"
#include "sound/playback.h"

bool playExample(OutputMode mode) {
  // The division truncates: tempo 92 gives 652 ms.
  const auto beatMs = static_cast<std::int16_t>(std::int32_t{60000} / soundSettings.tempo);
  bool result = true;
  const std::int16_t e = testSet.playedExample;
  for (int i = 0; i < testOptions.noteCount; ++i) {
    std::int8_t note[maxVoices] = {};
    for (int v = 0; v < testOptions.voiceCount; ++v) {
      note[v] = noteNumber(testSet.exampleSteps[e][i][v], testSet.keySignature, testOptions.clef,
                           testSet.exampleAccidentals[e][i][v]);
      if (mode == outputSpeaker)
        playTone(beatMs, notePitch(note[v]));
    }
    // A failed chord does not stop the playback: the later columns are still played.
    if (mode == outputMidi) {
      const bool chordSent = playChord(note, beatMs);
      result = result && chordSent;
    }
  }
  return result;
}
