// The records that carry a test through the program: the options chosen in the
// Options dialog and the current test. One program-wide instance of each.
#pragma once

#include "resources/resource_ids.h"

#include <cstdint>

// A position on the five-line staff, counted downward in diatonic steps: 0 is the
// top space, the lines are -1, 1, 3, 5, 7, seven steps are an octave.
using StaffStep = std::int16_t;

// The steps the generator gives a note, from above the staff's ledger lines to below them;
// playback works out note numbers for these and no others.
inline constexpr StaffStep lowestPlayableStep = -13;
inline constexpr StaffStep highestPlayableStep = 19;

// The sign written before a note head.
using Accidental = std::int16_t;
inline constexpr Accidental accidentalNone = 0;
inline constexpr Accidental accidentalSharp = 1;
inline constexpr Accidental accidentalFlat = 2;
inline constexpr Accidental accidentalNatural = 3;

// +n sharps (F C G D A E B), -n flats (B E A D G C F), within -7..+7.
using KeySignature = std::int16_t;

inline constexpr int exampleCount = 6;
inline constexpr int maxColumns = 4;
inline constexpr int maxVoices = 3;

enum StartMode : std::int16_t { tonicMajor = 0, tonicMinor = 1, anyNote = 2 };

struct TestOptions {
  std::int16_t noteCount = 2;       // 2..4 note columns per example
  std::int16_t voiceCount = 1;      // 1..3 voices in every column
  std::int16_t clef = 0;            // 0 treble, 1 alto, 2 bass
  std::int16_t chromatic = 0;       // 1: notes may be raised or lowered a semitone
  std::int16_t accidentalRange = 0; // 0, 2, 4, 7: most sharps or flats in the key
  std::int16_t startMode = tonicMajor;
  std::int16_t closePosition = 0; // 1: voices of a column within an octave
  // The Options dialog's radio button for each choice; always agrees with the value.
  std::int16_t notesChoiceId = optNotesTwo;
  std::int16_t voicesChoiceId = optVoicesOne;
  std::int16_t clefChoiceId = optClefTreble;
  std::int16_t intervalsChoiceId = optDiatonic;
  std::int16_t accidentalsChoiceId = optAccidentalsNone;
  std::int16_t startChoiceId = optStartMajor;
  std::int16_t positionChoiceId = optOpen;
};

struct TestSet {
  KeySignature keySignature = 0;
  std::int16_t playedExample = 0;
  StaffStep referenceSteps[maxColumns][maxVoices] = {};
  Accidental referenceAccidentals[maxColumns][maxVoices] = {};
  StaffStep exampleSteps[exampleCount][maxColumns][maxVoices] = {};
  Accidental exampleAccidentals[exampleCount][maxColumns][maxVoices] = {};
  // x of each note column in percent of the drawing width; drawing stops at the first 0.
  std::int16_t columnX[maxColumns] = {};
  std::int16_t keySignatureX = 0;
  std::int16_t clefX = 1;
};

extern TestOptions testOptions;
extern TestSet testSet;
