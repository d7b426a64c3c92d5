// Every option combination over many seeds: what the rest of the program relies on.
#include "generation/music_tables.h"
#include "generator_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using Note = std::pair<StaffStep, Accidental>;

// Pairs the step of each voice in use with its accidental, so that two notes are equal only when
// both agree. Voices from voiceCount on are left out, as they may hold values from a larger test.
std::vector<Note> referenceColumn(int c) {
  std::vector<Note> notes;
  for (int v = 0; v < testOptions.voiceCount; ++v)
    notes.emplace_back(testSet.referenceSteps[c][v], testSet.referenceAccidentals[c][v]);
  return notes;
}

std::vector<Note> exampleColumn(int e, int c) {
  std::vector<Note> notes;
  for (int v = 0; v < testOptions.voiceCount; ++v)
    notes.emplace_back(testSet.exampleSteps[e][c][v], testSet.exampleAccidentals[e][c][v]);
  return notes;
}

// How many notes of the example are not matched by a note of the reference.
int changedNotes(int e) {
  int changed = 0;
  for (int c = 0; c < testOptions.noteCount; ++c) {
    std::vector<Note> reference = referenceColumn(c);
    for (const Note &note : exampleColumn(e, c)) {
      // A matched note is taken out of the copy, so one reference note cannot match twice. The
      // order of the voices plays no part: {9, 6} against {12, 9} counts 1, although both
      // positions differ.
      const auto it = std::find(reference.begin(), reference.end(), note);
      if (it == reference.end())
        ++changed;
      else
        reference.erase(it);
    }
  }
  return changed;
}

bool keyAltersLetter(KeySignature k, StaffStep s) {
  // The remainder of a negative step is negative, so 7 is added before the second division: step
  // -3 gives letter 4, the same as step 4.
  const int letter = ((s % 7) + 7) % 7;
  // A positive key uses its first k sharps and a negative one its first -k flats; key 0 skips the
  // loop and alters nothing.
  for (int i = 0; i < std::abs(k); ++i) {
    const StaffStep sign = k > 0 ? sharpSignatureSteps[i] : flatSignatureSteps[i];
    if (((sign % 7) + 7) % 7 == letter)
      return true;
  }
  return false;
}

// The column positions for each count of signs and of notes.
const std::int16_t columnTable[8][3][4] = {
    {{40, 72}, {32, 56, 79}, {28, 47, 66, 85}}, {{42, 73}, {34, 57, 80}, {30, 48, 67, 85}},
    {{44, 74}, {37, 59, 81}, {32, 50, 68, 86}}, {{46, 75}, {39, 60, 81}, {35, 52, 69, 86}},
    {{48, 76}, {41, 62, 82}, {37, 54, 70, 87}}, {{50, 77}, {43, 63, 83}, {40, 56, 72, 88}},
    {{52, 78}, {46, 65, 84}, {42, 57, 73, 88}}, {{54, 79}, {48, 66, 84}, {44, 59, 74, 89}},
};

// A running minimum and maximum. The starting values are the wrong way round and far outside the
// expected steps, so the first value seen replaces both.
struct Bounds {
  int low = 100, high = -100;
  void see(int v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
};

// Checks the records left by a successful generateTest call. A failed ASSERT ends only this
// function, so the calling test carries on with its next statement.
void checkGeneratedTest() {
  const std::int16_t n = testOptions.noteCount;
  const std::int16_t m = testOptions.voiceCount;
  const KeySignature k = testSet.keySignature;
  ASSERT_LE(std::abs(k), testOptions.accidentalRange);
  ASSERT_GE(testSet.playedExample, 0);
  ASSERT_LE(testSet.playedExample, 5);

  const StaffStep start = testSet.referenceSteps[0][0];
  ASSERT_EQ(testSet.referenceAccidentals[0][0], 0);
  if (testOptions.startMode == anyNote) {
    ASSERT_GE(start, 3);
    ASSERT_LE(start, 9);
  } else {
    ASSERT_EQ(start, testOptions.startMode == tonicMajor ? majorTonicStep(k) : minorTonicStep(k));
  }

  for (int e = 0; e < exampleCount; ++e) {
    // Strictly falling steps mean that the voices are sorted and no two share a step. With one
    // voice there is nothing to compare.
    for (int c = 0; c < n; ++c)
      for (int v = 0; v + 1 < m; ++v)
        ASSERT_GT(testSet.exampleSteps[e][c][v], testSet.exampleSteps[e][c][v + 1])
            << "example " << e << " column " << c;
    ASSERT_EQ(changedNotes(e), 1) << "example " << e;
    const std::vector<Note> first = exampleColumn(e, 0);
    // The start note can change its voice when a column is sorted, so the whole first column is
    // searched, not just voice 0.
    ASSERT_NE(std::find(first.begin(), first.end(), Note{start, 0}), first.end())
        << "start note missing from example " << e;
    // Comparing with the earlier examples alone still covers each pair once.
    for (int f = 0; f < e; ++f) {
      bool same = true;
      for (int c = 0; c < n; ++c)
        same = same && exampleColumn(e, c) == exampleColumn(f, c);
      ASSERT_FALSE(same) << "examples " << f << " and " << e;
    }
    for (int c = 0; c < n; ++c)
      for (int v = 0; v < m; ++v) {
        const StaffStep s = testSet.exampleSteps[e][c][v];
        const Accidental a = testSet.exampleAccidentals[e][c][v];
        if (testOptions.chromatic == 0) {
          ASSERT_EQ(a, 0);
        }
        // A sharp or flat may stand only on a letter the key leaves alone, and a natural only on
        // one it alters, so in key 0 a natural fails.
        if (a == accidentalSharp || a == accidentalFlat) {
          ASSERT_FALSE(keyAltersLetter(k, s)) << "sign on a letter the key alters";
        }
        if (a == accidentalNatural) {
          ASSERT_TRUE(keyAltersLetter(k, s)) << "natural on a letter the key leaves natural";
        }
      }
  }

  const int signs = std::abs(k);
  // The middle index is n - 2 because the table starts at two notes: two signs and three notes
  // read columnTable[2][1], which is 37, 59, 81.
  for (int c = 0; c < n; ++c)
    ASSERT_EQ(testSet.columnX[c], columnTable[signs][n - 2][c]) << "column " << c;
  ASSERT_EQ(testSet.keySignatureX, 15);
  ASSERT_EQ(testSet.clefX, 1);
}

// Runs 3 x 3 x 2 x 4 x 3 x 2 = 432 option sets with 150 rounds each. The extremes of the steps are
// gathered across all of them and compared with their limits after the loops.
TEST_F(GeneratorTest, EveryOptionCombinationKeepsTheTestInvariants) {
  Bounds diatonicReference, diatonicExample, chromaticExample;
  Bounds chromaticReference[maxColumns];
  for (int n : {2, 3, 4})
    for (int m : {1, 2, 3})
      for (int chromatic : {0, 1})
        for (int range : {0, 2, 4, 7})
          for (int start : {0, 1, 2})
            for (int close : {0, 1}) {
              testOptions = TestOptions{};
              testOptions.noteCount = static_cast<std::int16_t>(n);
              testOptions.voiceCount = static_cast<std::int16_t>(m);
              testOptions.chromatic = static_cast<std::int16_t>(chromatic);
              testOptions.accidentalRange = static_cast<std::int16_t>(range);
              testOptions.startMode = static_cast<std::int16_t>(start);
              testOptions.closePosition = static_cast<std::int16_t>(close);
              // Cleared once per option set, not per round, so later rounds also generate over the
              // records of the round before.
              testSet = TestSet{};
              // The seed is fixed by n, m and range, which makes a failure repeatable: 4, 3 and 7
              // give 4307. Sets that differ only in the other options share a seed.
              ProgramRandom random(static_cast<std::uint16_t>(n * 1000 + m * 100 + range));
              for (int round = 0; round < 150; ++round) {
                SCOPED_TRACE(::testing::Message()
                             << "notes " << n << " voices " << m << " chromatic " << chromatic
                             << " accidentals " << range << " start " << start << " close " << close
                             << " round " << round);
                ASSERT_TRUE(generateTest(random));
                checkGeneratedTest();
                for (int c = 0; c < n; ++c)
                  for (int v = 0; v < m; ++v) {
                    // Diatonic and chromatic steps are gathered apart because their limits differ;
                    // chromatic reference steps are also split by column, as their limits widen
                    // with it.
                    const StaffStep r = testSet.referenceSteps[c][v];
                    (chromatic ? chromaticReference[c] : diatonicReference).see(r);
                    for (int e = 0; e < exampleCount; ++e)
                      (chromatic ? chromaticExample : diatonicExample)
                          .see(testSet.exampleSteps[e][c][v]);
                  }
              }
            }
  EXPECT_GE(diatonicReference.low, -5);
  EXPECT_LE(diatonicReference.high, 11);
  EXPECT_GE(diatonicExample.low, -8);
  EXPECT_LE(diatonicExample.high, 15);
  EXPECT_GE(chromaticExample.low, -13);
  EXPECT_LE(chromaticExample.high, 19);
  // A chromatic reference column j may reach one step above -(6 + j): upper voices
  // stacked on a raised note are raised once more.
  for (int j = 0; j < maxColumns; ++j) {
    // For column 3 the limits are -10 and 14.
    EXPECT_GE(chromaticReference[j].low, -(7 + j)) << "column " << j;
    EXPECT_LE(chromaticReference[j].high, 11 + j) << "column " << j;
  }
}

TEST_F(GeneratorTest, TestSetCarriesOverBetweenGenerations) {
  testOptions.noteCount = 4;
  testOptions.voiceCount = 3;
  ProgramRandom random(7);
  ASSERT_TRUE(generateTest(random));
  testOptions.noteCount = 2;
  testOptions.voiceCount = 1;
  ASSERT_TRUE(generateTest(random));
  checkGeneratedTest();
  // Columns and voices beyond the current counts keep what the larger test left.
  bool leftOver = false;
  // One non-zero step among the examples is enough, since 0 is itself a possible step and a single
  // example might hold it by chance.
  for (int e = 0; e < exampleCount; ++e)
    leftOver = leftOver || testSet.exampleSteps[e][3][2] != 0;
  EXPECT_TRUE(leftOver);
  EXPECT_NE(testSet.columnX[3], 0);
}

} // namespace
