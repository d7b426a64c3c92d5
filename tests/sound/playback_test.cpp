// Note numbers, chords and whole examples: bytes, tones and virtual times.
#include "sound/playback.h"
#include "sound_fixture.h"

namespace {

// Steps count downwards from 0, the top space of the staff, so a larger step is a lower note. The
// clef shifts the result by whole octaves, the key signature alters the step, and a written sharp
// or flat is added to that, while a natural cancels it.
TEST(NoteNumber, EveryClefAndAccidental) {
  struct Case {
    StaffStep step;
    KeySignature key;
    std::int16_t clef;
    Accidental accidental;
    int midi;
  };
  // The last row shows the sum: step 19 is G2, 43 in treble; the bass clef takes off 24 and the
  // flat one more, which gives 18.
  const Case cases[] = {
      {-1, 0, 0, accidentalNone, 77}, // treble: F5 on the top line
      {0, 0, 0, accidentalNone, 76},
      {3, 0, 0, accidentalNone, 71}, // B4 on the middle line
      {7, 0, 0, accidentalNone, 64}, // E4 on the bottom line
      {3, 0, 1, accidentalNone, 59}, // alto: an octave lower for the same step
      {0, 0, 1, accidentalNone, 64},
      {3, 0, 2, accidentalNone, 47}, // bass: two octaves lower
      {0, 0, 2, accidentalNone, 52},
      {6, 1, 0, accidentalNone, 66}, // F sharp in G major
      {6, 1, 0, accidentalNatural, 65},
      {3, -1, 0, accidentalNone, 70}, // B flat in F major
      {3, -1, 0, accidentalNatural, 71},
      {3, 0, 0, accidentalNatural, 71}, // a natural in C major changes nothing
      {3, 0, 0, accidentalSharp, 72},
      {3, 0, 0, accidentalFlat, 70},
      {6, 1, 2, accidentalSharp, 43},   // F double sharp by key and sign, bass clef
      {0, 7, 0, accidentalNone, 77},    // E sharp in C sharp major
      {0, -7, 1, accidentalFlat, 62},   // E double flat by key and sign, alto clef
      {-13, 0, 0, accidentalSharp, 99}, // the chromatic extremes of the generator
      {19, 0, 2, accidentalFlat, 18},
  };
  // The program's note numbers start 24 below MIDI's: the middle line in treble is 47 here and 71
  // in MIDI. At the low extreme the number is negative, 18 - 24 = -6.
  for (const Case &c : cases)
    EXPECT_EQ(noteNumber(c.step, c.key, c.clef, c.accidental) + 24, c.midi)
        << "step " << c.step << " key " << c.key << " clef " << c.clef << " accidental "
        << c.accidental;
}

using Playback = SoundFixture;

// Drops port and time, for tests that care only about which bytes went out and in what order.
std::vector<std::uint8_t> values(const std::vector<Access> &accesses) {
  std::vector<std::uint8_t> result;
  for (const Access &a : accesses)
    result.push_back(a.value);
  return result;
}

TEST_F(Playback, SpreadCMajorChordOnThreeChannelsExactInBytesAndTime) {
  device.reads = readyMpu;
  testOptions.voiceCount = 3;
  soundSettings.chordSpread = 100;
  soundSettings.voiceChannel[1] = 1;
  soundSettings.voiceChannel[2] = 2;
  const std::int8_t notes[] = {36, 40, 43}; // MIDI 60, 64, 67
  // The beat is cut to whole milliseconds: 60000 / 92 is 652.17 and gives 652.
  const auto beatMs = static_cast<std::int16_t>(60000 / soundSettings.tempo);
  ASSERT_EQ(beatMs, 652);
  EXPECT_TRUE(playChord(notes, beatMs));
  // The gap between voices is 652 x 100 / 300 = 217 ms, fraction dropped. All notes are released
  // together at the end of the beat, so the last wait is 652 - 434 = 218 ms and takes up what the
  // rounding lost. Each voice's channel is the low half of its status byte.
  EXPECT_EQ(writesTo(0x330), (std::vector<Access>{{0, true, 0x330, 0x90},
                                                  {0, true, 0x330, 60},
                                                  {0, true, 0x330, 80},
                                                  {217'000, true, 0x330, 0x91},
                                                  {217'000, true, 0x330, 64},
                                                  {217'000, true, 0x330, 80},
                                                  {434'000, true, 0x330, 0x92},
                                                  {434'000, true, 0x330, 67},
                                                  {434'000, true, 0x330, 80},
                                                  {652'000, true, 0x330, 0x80},
                                                  {652'000, true, 0x330, 60},
                                                  {652'000, true, 0x330, 80},
                                                  {652'000, true, 0x330, 0x81},
                                                  {652'000, true, 0x330, 64},
                                                  {652'000, true, 0x330, 80},
                                                  {652'000, true, 0x330, 0x82},
                                                  {652'000, true, 0x330, 67},
                                                  {652'000, true, 0x330, 80}}));
  EXPECT_EQ(clock.nowUs, 652'000);
}

// The gap is duration x spread / (100 x voices). The product can pass 32767, so it must not be
// held in 16 bits.
TEST_F(Playback, SpreadFollowsVoicesAndIsFormedInThirtyTwoBits) {
  device.reads = readyMpu;
  const std::int8_t notes[] = {36, 40, 43};
  struct Case {
    std::int16_t voices, spread, duration;
    std::vector<std::int64_t> noteOnMs; // when each note-on goes out
  };
  // The gap is rounded once and then multiplied: 1304 x 100 / 300 gives 434, so the third voice
  // starts at 868, not at the 869 that rounding two thirds of 1304 would give.
  const Case cases[] = {
      {1, 100, 652, {0}},                 // one voice: never spread
      {3, 0, 652, {0, 0, 0}},             // back to back
      {2, 50, 1304, {0, 326}},            // 1304 x 50 / 200
      {3, 100, 1304, {0, 434, 868}},      // 130400 leaves 16 bits
      {3, 100, 32767, {0, 10922, 21844}}, // 3276700 / 300
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.duration);
    device.log.clear();
    clock.nowUs = 0;
    testOptions.voiceCount = c.voices;
    soundSettings.chordSpread = c.spread;
    EXPECT_TRUE(playChord(notes, c.duration));
    const std::vector<Access> bytes = writesTo(0x330);
    // Each voice sends three bytes to start its note and three to end it. The array holds three
    // notes, but only the first voiceCount of them are played.
    ASSERT_EQ(bytes.size(), 6u * static_cast<std::size_t>(c.voices));
    // Voice v's note-on begins at byte 3 * v, because all the note-ons go out before the first
    // note-off.
    for (std::size_t v = 0; v < c.noteOnMs.size(); ++v)
      EXPECT_EQ(bytes[3 * v].timeUs, c.noteOnMs[v] * 1000);
    // Rounding must not shorten the chord: with 32767 ms the last voice starts at 21844 and the
    // final wait is 10923.
    EXPECT_EQ(bytes.back().timeUs, std::int64_t{c.duration} * 1000);
    EXPECT_EQ(clock.nowUs, std::int64_t{c.duration} * 1000);
  }
}

// A volume of 0 is sent as it stands and the note is not skipped, although MIDI receivers take a
// note-on with velocity 0 as a note-off. Notes -6 and 75 are the extremes from the note number
// test and become 18 and 99.
TEST_F(Playback, VolumeZeroAndChannelsAsStored) {
  device.reads = readyMpu;
  testOptions.voiceCount = 2;
  soundSettings.voiceVolume[0] = 0;
  soundSettings.voiceVolume[1] = 127;
  soundSettings.voiceChannel[0] = 15;
  soundSettings.voiceChannel[1] = 9;
  const std::int8_t notes[] = {-6, 75};
  EXPECT_TRUE(playChord(notes, 100));
  EXPECT_EQ(values(writesTo(0x330)),
            (std::vector<std::uint8_t>{0x9F, 18, 0, 0x99, 99, 127, 0x8F, 18, 0, 0x89, 99, 127}));
}

// Example 4 of the test: column 0 steps 3 and 0, column 1 steps 7 and 3 (C major, treble).
void twoColumnsTwoVoices() {
  testOptions.noteCount = 2;
  testOptions.voiceCount = 2;
  // A played example other than 0 shows that playback follows playedExample and does not just take
  // the first one. The indexes below are example, column, voice.
  testSet.playedExample = 4;
  testSet.exampleSteps[4][0][0] = 3;
  testSet.exampleSteps[4][0][1] = 0;
  testSet.exampleSteps[4][1][0] = 7;
  testSet.exampleSteps[4][1][1] = 3;
  // This flat turns the B of column 1 from 71 into 70; without it the accidentals could be ignored
  // unnoticed.
  testSet.exampleAccidentals[4][1][1] = accidentalFlat;
}

TEST_F(Playback, MidiPlaysEachColumnAsAChordOneBeatEach) {
  device.reads = readyMpu;
  twoColumnsTwoVoices();
  EXPECT_TRUE(playExample(outputMidi));
  EXPECT_EQ(values(writesTo(0x330)),
            (std::vector<std::uint8_t>{0x90, 71, 80, 0x90, 76, 80, 0x80, 71, 80, 0x80, 76, 80,
                                       0x90, 64, 80, 0x90, 70, 80, 0x80, 64, 80, 0x80, 70, 80}));
  // Two voices use 12 bytes per column, so byte 12 is the first note-on of the second column.
  EXPECT_EQ(writesTo(0x330)[12].timeUs, 652'000);
  EXPECT_EQ(clock.nowUs, 2 * 652'000);
  EXPECT_TRUE(writesTo(0x61).empty());
}

TEST_F(Playback, AFailedChordDoesNotStopTheLaterColumns) {
  // The card takes nothing during the first beat: the first chord loses its note-ons.
  device.reads = [this](std::uint16_t port) {
    if (port == 0x330)
      return std::uint8_t{0xFE};
    // The card's state depends on the virtual clock, which only waits move forward; failed polls
    // take no virtual time. The first chord therefore loses its note-ons, still waits out its
    // beat, and finds the card ready for its note-offs.
    return static_cast<std::uint8_t>(clock.nowUs < 652'000 ? 0xC0 : 0x80);
  };
  twoColumnsTwoVoices();
  // One failed chord makes the whole result false, even though the second column plays in full.
  EXPECT_FALSE(playExample(outputMidi));
  EXPECT_EQ(values(writesTo(0x330)),
            (std::vector<std::uint8_t>{0x80, 71, 80, 0x80, 76, 80, 0x90, 64, 80, 0x90, 70, 80, 0x80,
                                       64, 80, 0x80, 70, 80}));
  // A failure does not shift the timing: both columns still take their full beat.
  EXPECT_EQ(clock.nowUs, 2 * 652'000);
}

TEST_F(Playback, SpeakerPlaysEveryNoteAsAToneOfAWholeBeat) {
  device.reads = [](std::uint16_t) { return std::uint8_t{0x00}; };
  testOptions.noteCount = 4;
  testOptions.voiceCount = 3;
  // 60000 / 46 is 1304.3, so each tone lasts 1304 ms.
  soundSettings.tempo = 46;
  // Neighbouring tones all get different steps, so a repeated or swapped note would show in the
  // divisors.
  for (int i = 0; i < 4; ++i)
    for (int v = 0; v < 3; ++v)
      testSet.exampleSteps[0][i][v] = static_cast<StaffStep>(7 - 2 * v - i);
  EXPECT_TRUE(playExample(outputSpeaker));
  const std::vector<Access> gate = writesTo(0x61);
  const std::vector<Access> divisors = writesTo(0x42);
  // Four columns of three voices make 12 tones, each with two gate writes and two divisor bytes.
  ASSERT_EQ(gate.size(), 24u);
  ASSERT_EQ(divisors.size(), 24u);
  for (int t = 0; t < 12; ++t) {
    SCOPED_TRACE(t);
    // The speaker has one voice, so the notes of a column sound one after another, each for a
    // whole beat: a column of three voices takes three beats here, against one on MIDI.
    EXPECT_EQ(gate[2 * t], (Access{t * 1'304'000, true, 0x61, 0x03}));
    EXPECT_EQ(gate[2 * t + 1], (Access{(t + 1) * 1'304'000, true, 0x61, 0x00}));
    // Tones run through the voices of a column before moving to the next column: t = 7 is column
    // 2, voice 1.
    const std::int8_t note = noteNumber(testSet.exampleSteps[0][t / 3][t % 3], 0, 0, 0);
    const auto divisor = static_cast<std::int32_t>(1193280.0 / pitchTable[note]);
    EXPECT_EQ(divisors[2 * t].value, divisor & 0xFF);
    EXPECT_EQ(divisors[2 * t + 1].value, divisor >> 8);
  }
  EXPECT_TRUE(writesTo(0x330).empty());
}

TEST_F(Playback, SpeakerPlaysNotesBeyondTheTableAtTheirPitch) {
  device.reads = [](std::uint16_t) { return std::uint8_t{0x00}; };
  struct Case {
    std::int16_t clef;
    StaffStep step;
    Accidental accidental;
    int note;
    double hertz;
  };
  const Case cases[] = {
      {0, -12, accidentalSharp, 73, 2 * pitchTable[61]},
      {0, -13, accidentalSharp, 75, 2 * pitchTable[63]},
      {2, 17, accidentalNone, -1, pitchTable[11] / 2},
      {2, 19, accidentalFlat, -6, pitchTable[6] / 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.note);
    device.log.clear();
    testOptions.clef = c.clef;
    for (int i = 0; i < 2; ++i) {
      testSet.exampleSteps[0][i][0] = c.step;
      testSet.exampleAccidentals[0][i][0] = c.accidental;
    }
    // Checks the case itself first: a wrong step or clef in the table would otherwise look like a
    // pitch error.
    ASSERT_EQ(noteNumber(c.step, 0, c.clef, c.accidental), c.note);
    EXPECT_TRUE(playExample(outputSpeaker));
    // Note -6 needs a divisor of about 51600, which a signed 16-bit number cannot hold but the two
    // bytes sent to the port can.
    const auto divisor = static_cast<std::int32_t>(1193280.0 / c.hertz);
    const std::vector<Access> written = writesTo(0x42);
    // Two columns of one voice give two tones of two bytes; both columns hold the same note, so
    // the first pair is enough to check.
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0].value, divisor & 0xFF);
    EXPECT_EQ(written[1].value, divisor >> 8);
  }
}

TEST_F(Playback, SilentModeReturnsAtOnceWithoutSound) {
  device.reads = readyMpu;
  twoColumnsTwoVoices();
  EXPECT_TRUE(playExample(outputSilent));
  // Not even a status read is allowed, and the clock shows that the beats are not waited out
  // either.
  EXPECT_TRUE(device.log.empty());
  EXPECT_EQ(clock.nowUs, 0);
}

} // namespace
