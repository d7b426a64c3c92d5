#include "notation/describe_example.h"

#include "generation/data_model.h"
#include "generation/music_tables.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Appends to a fixed buffer, cutting what does not fit.
struct Words {
  char *buffer;
  int size;
  int length = 0;

  void add(const char *text) {
    const int room = size - 1 - length;
    int n = static_cast<int>(std::strlen(text));
    if (n > room)
      n = room;
    std::memcpy(buffer + length, text, static_cast<std::size_t>(n));
    length += n;
    buffer[length] = '\0';
  }
  void addString(int id) {
    char text[60];
    LoadString(programModule, static_cast<UINT>(id), text, 60);
    add(text);
  }
  void addNumber(int value) {
    char text[12];
    std::snprintf(text, sizeof text, "%d", value);
    add(text);
  }
};

// A step of the staff read in the treble clef: its letter counts down from the E of the top
// space (step 0, E5), seven steps an octave; each clef further down sounds an octave lower.
struct SpelledNote {
  char letter;
  std::int16_t octave;
  std::int16_t alteration; // semitones above the plain letter: -2..2
  bool naturalSign;
  std::int16_t pitch; // for the order within a column
};

SpelledNote spell(StaffStep step, Accidental accidental) {
  static const char letters[7] = {'E', 'D', 'C', 'B', 'A', 'G', 'F'};
  const KeySignature k = testSet.keySignature;
  const auto u = static_cast<std::int16_t>(step + 14);
  const auto index = static_cast<std::int16_t>(u % 7);
  SpelledNote note;
  note.letter = letters[index];
  // Octaves are numbered from C: the B, A, G and F below an E..C belong to the octave below.
  note.octave = static_cast<std::int16_t>(7 - u / 7 - (index >= 3 ? 1 : 0) - testOptions.clef);
  // The key signature raises or lowers the letter by the difference between its scale and C's.
  note.alteration = static_cast<std::int16_t>(keyScaleTable(0, step) - keyScaleTable(k, step) +
                                              accidentalShift(k, accidental));
  note.naturalSign = accidental == accidentalNatural;
  note.pitch =
      static_cast<std::int16_t>(76 - 12 * (u / 7) - keyScaleTable(0, step) + note.alteration);
  return note;
}

void addNote(Words &words, const SpelledNote &note) {
  const char letter[2] = {note.letter, '\0'};
  words.add(letter);
  const int alterationIds[5] = {idsDoubleFlat, idsFlat, 0, idsSharp, idsDoubleSharp};
  const int id = note.alteration == 0 ? (note.naturalSign ? idsNatural : 0)
                                      : alterationIds[note.alteration + 2];
  if (id != 0) {
    words.add(" ");
    words.addString(id);
    words.add(" ");
  }
  words.addNumber(note.octave);
}

} // namespace

void describeExample(int example, char *buffer, int size) {
  if (buffer == nullptr || size <= 0)
    return;
  buffer[0] = '\0';
  Words words{buffer, size};
  const int columns = testOptions.noteCount < maxColumns ? testOptions.noteCount : maxColumns;
  const int voices = testOptions.voiceCount < maxVoices ? testOptions.voiceCount : maxVoices;
  if (example < 0 || example > 5 || columns <= 0 || voices <= 0 || testSet.columnX[0] == 0) {
    words.addString(idsNoExampleYet);
    return;
  }
  const int clef = testOptions.clef >= 0 && testOptions.clef <= 2 ? testOptions.clef : 0;
  words.addString(idsTrebleClef + clef);
  words.add(", ");
  const KeySignature k = testSet.keySignature;
  if (k == 0) {
    words.addString(idsNoSignature);
  } else {
    words.addNumber(k > 0 ? k : -k);
    words.add(" ");
    words.addString(k == 1 ? idsSharp : k > 1 ? idsSharps : k == -1 ? idsFlat : idsFlats);
  }
  words.add(".");
  for (int c = 0; c < columns && testSet.columnX[c] != 0; ++c) {
    SpelledNote notes[maxVoices];
    int count = 0;
    // Lowest first: each note goes in before the first higher one already there.
    for (int v = 0; v < voices; ++v) {
      const SpelledNote note =
          spell(testSet.exampleSteps[example][c][v], testSet.exampleAccidentals[example][c][v]);
      int at = count;
      while (at > 0 && notes[at - 1].pitch > note.pitch) {
        notes[at] = notes[at - 1];
        --at;
      }
      notes[at] = note;
      ++count;
    }
    if (c > 0) {
      words.add("; ");
      words.addString(idsThen);
    }
    words.add(" ");
    for (int n = 0; n < count; ++n) {
      if (n > 0 && n == count - 1) {
        words.add(" ");
        words.addString(idsAnd);
        words.add(" ");
      } else if (n > 0) {
        words.add(", ");
      }
      addNote(words, notes[n]);
    }
  }
  words.add(".");
}
