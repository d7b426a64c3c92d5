// Walks the generator through its branches with scripted draws. Each script is the
// complete list of draws a generation makes, so a draw too many or too few fails.
#include "generation/scripted_random.h"
#include "generator_fixture.h"

#include <string>
#include <vector>

namespace {

using Steps = std::vector<std::vector<StaffStep>>;

void runScript(const std::vector<std::int16_t> &draws, bool expectedResult = true) {
  ScriptedRandom random(draws);
  EXPECT_EQ(generateTest(random), expectedResult);
  EXPECT_EQ(random.remaining(), 0u) << "the script holds draws the generator did not make";
}

TEST_F(GeneratorTest, TwoNotesOneVoiceMovesOnlyTheSecondNote) {
  runScript({
      3,             // playedExample
      0,             // key signature: one value modulo 1
      1, 2,          // column 1: coin (always up into the second column), 9 - 2 - 1 = 6
      0, 1, 0, 4,    // e0: voice 0, column 1, coin, +1 -> 7
      0, 1, 0, 4,    // e1: +1 again: not distinct, the count starts over
      0, 0, 0, 1, 1, // start note chosen, drawn again; then column 1, coin
      5,             // +2 -> 8
      0, 1, 0, 6,    // e2: +3 -> 9, the step of column 0: rejected
      0, 1, 1, 3,    // move 0: drawn again
      0, 2,          // -1 -> 5
      0, 1, 0, 1,    // e3: -2 -> 4
      0, 1, 0, 0,    // e4: -3 -> 3
      0, 1, 0, 7,    // e5: +4 -> 10
  });
  EXPECT_EQ(testSet.playedExample, 3);
  EXPECT_EQ(testSet.keySignature, 0);
  EXPECT_EQ(referenceSteps(), (Steps{{9}, {6}}));
  const StaffStep second[6] = {7, 8, 5, 4, 3, 10};
  for (int e = 0; e < 6; ++e)
    EXPECT_EQ(exampleSteps(e), (Steps{{9}, {second[e]}})) << e;
  EXPECT_EQ(testSet.columnX[0], 40);
  EXPECT_EQ(testSet.columnX[1], 72);
  EXPECT_EQ(testSet.keySignatureX, 15);
  EXPECT_EQ(testSet.clefX, 1);
}

// Close position, three voices: the third voice of the first chord is pulled into the
// octave onto the second voice's step, rejected, and drawn again; it may end up below.
TEST_F(GeneratorTest, FirstColumnRejectsAVoiceOnAnEarlierVoicesStep) {
  testOptions.voiceCount = 3;
  testOptions.closePosition = 1;
  ScriptedRandom random({0, 0,
                         6,   // voice 1: 9 - 7 = 2
                         6,   // voice 2: 2 - 7 = -5, more than an octave: +7 = 2, rejected
                         0}); // voice 2: 2 - 1 = 1, +7 = 8
  EXPECT_THROW(generateTest(random), DrawsExhausted); // stop inside the second column
  EXPECT_EQ(testSet.referenceSteps[0][0], 9);
  EXPECT_EQ(testSet.referenceSteps[0][1], 2);
  EXPECT_EQ(testSet.referenceSteps[0][2], 8);
}

// Three notes in two voices, close position: a later column rejected after its repair,
// the repair moving the upper voice down, local rejections of every kind, a move of 0
// drawn again, a distinctness rejection, and the final sort of crossed voices.
TEST_F(GeneratorTest, CloseTwoVoicesThreeNotes) {
  testOptions.noteCount = 3;
  testOptions.voiceCount = 2;
  testOptions.closePosition = 1;
  runScript({
      1, 0,       // playedExample, key signature
      2,          // column 0, voice 1: 9 - 3 = 6
      0, 0,       // column 1 try 1, voice 0: 8
      1, 6,       //   voice 1: 6 - 7 = -1; repair: 8 - -1 > 7, 8 is not below C4: -1 + 7 = 6
                  //   6 repeats voice 1 of column 0: column rejected
      1, 1, 0, 0, // column 1 try 2: 7, 5
      0, 1,       // column 2, voice 0: coin 0 goes down: 7 + 2 = 9
      1, 3,       //   voice 1: 5 - 4 = 1; repair: 9 - 1 > 7: 1 + 7 = 8
      1, 1, 0, 3, // e0: voice 1 column 1 +1 -> 6, the same voice's step in column 0: rejected
      1, 2, 1, 7, //   voice 1 column 2, coin 1 in close position: draw of 8, +4 -> 12
      0, 0,       // e1: the start note, drawn again
      0, 1, 0, 4, //   voice 0 column 1 +2 -> 9, as in column 0: rejected
      0, 2, 0, 0, //   voice 0 column 2 -2 -> 7, as in column 1: rejected
      0, 2, 0, 1, //   -1 -> 8, voice 1's step: rejected
      0, 2, 0, 3, //   +1 -> 10
      0, 2, 0, 3, // e2: the same as e1: not distinct
      1, 0, 1, 2, //   voice 1 column 0 -1 -> 5
      1, 1, 0, 2, // e3: voice 1 column 1, move 0 drawn again,
      0, 0,       //   -2 -> 3
      1, 2, 0, 1, // e4: voice 1 column 2 -1 -> 7
      0, 1, 0, 0, // e5: voice 0 column 1 -2 -> 5, voice 1's step: rejected
      0, 1, 1, 7, //   +4 -> 11
  });
  EXPECT_EQ(testSet.playedExample, 1);
  EXPECT_EQ(referenceSteps(), (Steps{{9, 6}, {7, 5}, {9, 8}}));
  EXPECT_EQ(exampleSteps(0), (Steps{{9, 6}, {7, 5}, {12, 9}})); // sorted after crossing
  EXPECT_EQ(exampleSteps(1), (Steps{{9, 6}, {7, 5}, {10, 8}}));
  EXPECT_EQ(exampleSteps(2), (Steps{{9, 5}, {7, 5}, {9, 8}}));
  EXPECT_EQ(exampleSteps(3), (Steps{{9, 6}, {7, 3}, {9, 8}}));
  EXPECT_EQ(exampleSteps(4), (Steps{{9, 6}, {7, 5}, {9, 7}}));
  EXPECT_EQ(exampleSteps(5), (Steps{{9, 6}, {11, 5}, {9, 8}}));
  const std::int16_t columns[3] = {32, 56, 79};
  for (int c = 0; c < 3; ++c)
    EXPECT_EQ(testSet.columnX[c], columns[c]);
}

TEST_F(GeneratorTest, CloseExampleMoreThanAnOctaveApartIsRejected) {
  testOptions.voiceCount = 2;
  testOptions.closePosition = 1;
  ScriptedRandom random({0, 0,
                         6,          // column 0: 9, 2 (an octave)
                         0, 0, 0, 0, // column 1: 8, 1
                         1, 0, 1, 0, // e0: voice 1 column 0 -3 -> -1: 9 - -1 > 7, rejected
                         1, 0, 1, 4, //   +1 -> 3
                         1});
  EXPECT_THROW(generateTest(random), DrawsExhausted);
  EXPECT_EQ(testSet.exampleSteps[0][0][1], 3);
  EXPECT_EQ(testSet.exampleSteps[0][1][1], 1);
}

// Chromatic, C major: E4 moved up to F and lowered is E again, so the note is chosen
// anew without counting; notes are compared by step alone in the local tests.
TEST_F(GeneratorTest, ChromaticAlterationThatUndoesTheMoveIsDrawnAgain) {
  testOptions.chromatic = 1;
  runScript({
      0, 0,          // playedExample, key signature
      0, 1, 1,       // column 1: 9 - 2 = 7 (E4), unaltered
      0, 1, 0, 2, 0, // e0: -1 -> F4, lowered: E4 again, chosen anew
      0, 1, 0, 4, 1, //   +1 -> D4
      0, 1, 0, 2, 2, // e1: F4 raised: F sharp, same step
      0, 1, 0, 2, 1, // e2: F4
      0, 1, 0, 4, 0, // e3: D4 lowered: C sharp 4, on the start note's step: rejected
      0, 1, 0, 4, 2, //   D4 raised: E flat 4
      0, 1, 0, 5, 1, // e4: +2 -> C4 on the start note: rejected
      0, 1, 0, 0, 1, //   -3 -> A4
      0, 1, 0, 7, 0, // e5: +4 -> A3, lowered: G sharp 3
  });
  const StaffStep steps[6] = {8, 6, 6, 7, 4, 12};
  const Accidental signs[6] = {0, accidentalSharp, 0, accidentalFlat, 0, accidentalSharp};
  for (int e = 0; e < 6; ++e) {
    EXPECT_EQ(testSet.exampleSteps[e][1][0], steps[e]) << e;
    EXPECT_EQ(testSet.exampleAccidentals[e][1][0], signs[e]) << e;
    EXPECT_EQ(testSet.exampleSteps[e][0][0], 9);
    EXPECT_EQ(testSet.exampleAccidentals[e][0][0], 0);
  }
}

TEST_F(GeneratorTest, GivesUpAfter1001RejectedAttemptsInARow) {
  testSet.columnX[0] = 11; // left from an earlier test
  testSet.keySignatureX = 5;
  testSet.clefX = 7;
  std::vector<std::int16_t> draws = {4, 0, 1, 2,  // column 1: 6
                                     0, 1, 0, 4,  // e0: 7
                                     0, 1, 0, 5}; // e1: 8
  for (int attempt = 0; attempt < 1001; ++attempt)
    draws.insert(draws.end(), {0, 1, 0, 6}); // e2: 9, the start note's step
  runScript(draws, false);
  EXPECT_EQ(testSet.playedExample, 4);
  EXPECT_EQ(exampleSteps(0), (Steps{{9}, {7}}));
  EXPECT_EQ(exampleSteps(1), (Steps{{9}, {8}}));
  EXPECT_EQ(exampleSteps(2), (Steps{{9}, {9}})); // its last rejected change
  for (int e = 3; e < 6; ++e)
    EXPECT_EQ(exampleSteps(e), (Steps{{0}, {0}})) << e;
  EXPECT_EQ(testSet.columnX[0], 11);
  EXPECT_EQ(testSet.columnX[1], 0);
  EXPECT_EQ(testSet.keySignatureX, 5);
  EXPECT_EQ(testSet.clefX, 7);
}

TEST_F(GeneratorTest, OneRejectionFewerDoesNotGiveUp) {
  std::vector<std::int16_t> draws = {4, 0, 1, 2};
  for (int attempt = 0; attempt < 1000; ++attempt)
    draws.insert(draws.end(), {0, 1, 0, 6});
  draws.insert(draws.end(), {0, 1, 0, 4}); // the 1001st attempt is accepted
  ScriptedRandom random(draws);
  EXPECT_THROW(generateTest(random), DrawsExhausted); // goes on to example 1
  EXPECT_EQ(testSet.exampleSteps[0][1][0], 7);
}

struct RepairCase {
  const char *name;
  std::int16_t voices;
  std::vector<StaffStep> before;
  std::vector<StaffStep> after;
};

class ClosePositionRepairTest : public GeneratorTest,
                                public ::testing::WithParamInterface<RepairCase> {};

TEST_P(ClosePositionRepairTest, BringsTheColumnIntoTheOctave) {
  const RepairCase &k = GetParam();
  testOptions.voiceCount = k.voices;
  for (int v = 0; v < k.voices; ++v) {
    testSet.referenceSteps[2][v] = k.before[v];
    testSet.referenceAccidentals[2][v] = static_cast<Accidental>(v + 1);
  }
  closePositionRepair(2);
  for (int v = 0; v < k.voices; ++v)
    EXPECT_EQ(testSet.referenceSteps[2][v], k.after[v]) << v;
  // A moved note keeps its accidental: the accidentals travel with their steps.
  for (int v = 0; v < k.voices; ++v) {
    int moved = -1;
    for (int w = 0; w < k.voices; ++w)
      if (testSet.referenceAccidentals[2][w] == v + 1)
        moved = w;
    EXPECT_NE(moved, -1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    , ClosePositionRepairTest,
    ::testing::Values(RepairCase{"SortedWithinAnOctave", 2, {3, 9}, {9, 3}},
                      RepairCase{"UpperVoiceLowered", 2, {9, 1}, {9, 8}},
                      RepairCase{"LowVoiceBelowC4Raised", 2, {11, 2}, {4, 2}},
                      RepairCase{"SortedFirstThenRaised", 2, {2, 12}, {5, 2}},
                      RepairCase{"ThreeLowestRaised", 3, {10, 5, 1}, {5, 3, 1}},
                      RepairCase{"ThreeHighestLowered", 3, {9, 8, 0}, {9, 8, 7}},
                      RepairCase{"ThreeFirstTestAlwaysRaisesTheLowest", 3, {15, 6, 5}, {8, 6, 5}},
                      RepairCase{"ThreeRaisedTwiceAndTopLowered", 3, {17, 8, -1}, {8, 6, 3}}),
    [](const ::testing::TestParamInfo<RepairCase> &c) { return std::string(c.param.name); });

} // namespace
