#include "generation/generator.h"
#include "generation/music_tables.h"

#include <cstdlib>

namespace {

using Steps = StaffStep[maxColumns][maxVoices];
using Accidentals = Accidental[maxColumns][maxVoices];

std::int16_t s16(int value) {
  return static_cast<std::int16_t>(value);
}

// Clears what this test will write and places the lowest note of column 0.
void placeStartNote(RandomSource &random) {
  const std::int16_t n = testOptions.noteCount;
  const std::int16_t m = testOptions.voiceCount;
  for (int e = 0; e < exampleCount; ++e)
    for (int c = 0; c < n; ++c)
      for (int v = 0; v < m; ++v) {
        testSet.exampleSteps[e][c][v] = 0;
        testSet.exampleAccidentals[e][c][v] = 0;
        testSet.referenceAccidentals[c][v] = 0;
      }
  Steps &ref = testSet.referenceSteps;
  if (testOptions.startMode == anyNote)
    ref[0][0] = s16(random.draw(7) + 3);
  else if (testOptions.startMode == tonicMajor)
    ref[0][0] = majorTonicStep(testSet.keySignature);
  else
    ref[0][0] = minorTonicStep(testSet.keySignature);
}

// The voices of the first chord stack above the start note.
void composeFirstColumn(RandomSource &random) {
  Steps &ref = testSet.referenceSteps;
  Accidentals &racc = testSet.referenceAccidentals;
  for (int v = 1; v < testOptions.voiceCount; ++v) {
    bool rejected;
    do {
      ref[0][v] = s16(ref[0][v - 1] - random.draw(7) - 1);
      if (ref[0][v] < -5)
        ref[0][v] = s16(ref[0][v] + 7);
      if (testOptions.closePosition == 1 && ref[0][0] - ref[0][v] > 7)
        ref[0][v] = s16(ref[0][v] + 7);
      if (testOptions.chromatic == 1)
        alterNote(ref[0][v], racc[0][v], random);
      rejected = (v == 1 && ref[0][1] == ref[0][0]) ||
                 (v == 2 && (ref[0][2] == ref[0][0] || ref[0][2] == ref[0][1]));
    } while (rejected);
  }
}

// Every voice moves one to seven steps into each later column without
// repeating its note; a rejected column is made again from its first voice.
void composeLaterColumns(RandomSource &random) {
  Steps &ref = testSet.referenceSteps;
  Accidentals &racc = testSet.referenceAccidentals;
  const std::int16_t m = testOptions.voiceCount;
  for (int c = 1; c < testOptions.noteCount; ++c) {
    bool rejected;
    do {
      rejected = false;
      for (int v = 0; v < m; ++v) {
        const std::int16_t coin = random.draw(2);
        if (coin != 0 || c == 1)
          ref[c][v] = s16(ref[c - 1][v] - random.draw(7) - 1);
        else
          ref[c][v] = s16(ref[c - 1][v] + random.draw(7) + 1);
        if (ref[c][v] < -5)
          ref[c][v] = s16(ref[c][v] + 7);
        if (ref[c][v] > 11)
          ref[c][v] = s16(ref[c][v] - 7);
        if (testOptions.chromatic == 1)
          alterNote(ref[c][v], racc[c][v], random);
        if (testOptions.closePosition == 1 && v > 0 && v == m - 1)
          closePositionRepair(s16(c));
        if (ref[c][v] == ref[c - 1][v])
          rejected = true;
        if (v == 1 && ref[c][1] == ref[c][0])
          rejected = true;
        if (v == 2 && (ref[c][0] == ref[c][1] || ref[c][0] == ref[c][2] || ref[c][1] == ref[c][2]))
          rejected = true;
      }
    } while (rejected);
  }
}

// Each example starts as a copy of the reference.
void copyReference(int e) {
  for (int c = 0; c < testOptions.noteCount; ++c)
    for (int v = 0; v < testOptions.voiceCount; ++v) {
      testSet.exampleSteps[e][c][v] = testSet.referenceSteps[c][v];
      testSet.exampleAccidentals[e][c][v] = testSet.referenceAccidentals[c][v];
    }
}

// A move of -3..+4 steps, or of -2..+2 where more notes make the test harder.
std::int16_t chooseMove(RandomSource &random) {
  const std::int16_t n = testOptions.noteCount;
  const std::int16_t m = testOptions.voiceCount;
  std::int16_t delta;
  do {
    const std::int16_t coin = random.draw(2);
    if ((testOptions.closePosition == 1 && coin == 1) || (n < 4 && m == 1))
      delta = s16(random.draw(8) - 3);
    else
      delta = s16(random.draw(5) - 2);
  } while (delta == 0);
  return delta;
}

// The tests that count toward giving up. Voices are taken by index in
// the reference's order, since the example is not sorted yet.
bool isRejectedLocally(int e, int c, int v) {
  const std::int16_t n = testOptions.noteCount;
  const std::int16_t m = testOptions.voiceCount;
  const Steps &ex = testSet.exampleSteps[e];
  if (testOptions.closePosition == 1 &&
      ((m == 2 && ex[c][0] - ex[c][1] > 7) || (m == 3 && ex[c][0] - ex[c][2] > 7)))
    return true;
  if (c > 0 && (ex[c][v] == ex[c - 1][v] || (c < n - 1 && ex[c][v] == ex[c + 1][v])))
    return true;
  if (m == 2 && ex[c][0] == ex[c][1])
    return true;
  if (m == 3 && (ex[c][0] == ex[c][1] || ex[c][0] == ex[c][2] || ex[c][1] == ex[c][2]))
    return true;
  return false;
}

// Changes one note of example e other than the start note,
// choosing again whenever the alteration undid the move; returns its column and voice.
void changeOneNote(int e, RandomSource &random, std::int16_t &c, std::int16_t &v) {
  for (;;) {
    do {
      v = random.draw(testOptions.voiceCount);
      c = random.draw(testOptions.noteCount);
    } while (v == 0 && c == 0);
    const std::int16_t delta = chooseMove(random);
    StaffStep &step = testSet.exampleSteps[e][c][v];
    Accidental &accidental = testSet.exampleAccidentals[e][c][v];
    const StaffStep oldStep = step;
    const Accidental oldAccidental = accidental;
    step = s16(step + delta);
    if (testOptions.chromatic == 1)
      alterNote(step, accidental, random);
    if (step != oldStep || accidental != oldAccidental)
      return;
  }
}

// One example derived from the reference: false when it gave up after too many rejected attempts.
bool deriveExample(int e, RandomSource &random) {
  std::int16_t rejectedAttempts = 0;
  for (;;) {
    if (rejectedAttempts > maxRejectedAttempts)
      return false;
    copyReference(e);
    std::int16_t c;
    std::int16_t v;
    changeOneNote(e, random, c, v);
    const bool rejected = isRejectedLocally(e, c, v);
    ++rejectedAttempts;
    if (rejected)
      continue;
    if (isDistinctExample(s16(e)))
      return true;
    rejectedAttempts = 0; // only local rejections in a row count toward giving up
  }
}

// Each sharp or flat moves the note area 3 percent right and narrows it as much.
void placeColumns() {
  const std::int16_t a = s16(3 * std::abs(testSet.keySignature) + 10);
  const std::int16_t w = s16(100 - a);
  std::int16_t *x = testSet.columnX;
  switch (testOptions.noteCount) {
  case 2:
    x[0] = s16(w / 3 + a);
    x[1] = s16(2 * w / 3 + a + 2);
    break;
  case 3:
    x[0] = s16(w / 4 + a);
    x[1] = s16(w / 2 + a + 1);
    x[2] = s16(3 * w / 4 + a + 2);
    break;
  default:
    x[0] = s16(w / 5 + a);
    x[1] = s16(2 * w / 5 + a + 1);
    x[2] = s16(3 * w / 5 + a + 2);
    x[3] = s16(4 * w / 5 + a + 3);
    break;
  }
}

} // namespace

bool generateTest(RandomSource &random) {
  testSet.playedExample = random.draw(6);
  testSet.keySignature =
      s16(random.draw(s16(2 * testOptions.accidentalRange + 1)) - testOptions.accidentalRange);
  placeStartNote(random);
  composeFirstColumn(random);
  composeLaterColumns(random);
  for (int e = 0; e < exampleCount; ++e)
    if (!deriveExample(e, random))
      return false;
  for (int e = 0; e < exampleCount; ++e)
    for (int c = 0; c < testOptions.noteCount; ++c)
      sortColumnVoices(testSet.exampleSteps[e], testSet.exampleAccidentals[e], s16(c));
  testSet.clefX = 1;
  testSet.keySignatureX = 15;
  placeColumns();
  return true;
}
