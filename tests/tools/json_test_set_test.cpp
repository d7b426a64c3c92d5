// The tool's JSON reader takes back what the JSON writer printed, and nothing else.
#include "generation/generator.h"
#include "tools/json_test_set.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(TestSetJson, ReadsBackEveryFieldItFillsFromGeneratedTests) {
  // testSet and testOptions are globals shared by the generator, the writer and the reader, so the
  // test sets every option it relies on and keeps its own copy of each generated set.
  testOptions = TestOptions{};
  testOptions.noteCount = 4;
  testOptions.voiceCount = 3;
  testOptions.chromatic = 1;
  testOptions.accidentalRange = 7;
  ProgramRandom random(321);
  for (int k = 0; k < 50; ++k) {
    ASSERT_TRUE(generateTest(random));
    const TestSet written = testSet;
    const std::string json = testSetJson(true, 0);
    // Cleared before reading, so that a field the reader missed cannot pass with its old value.
    testSet = TestSet{};
    std::string error;
    ASSERT_TRUE(readTestSetJson(json, error)) << error;
    EXPECT_EQ(testSet.keySignature, written.keySignature);
    EXPECT_EQ(testSet.playedExample, written.playedExample);
    // The whole array is compared, including any places the chosen note and voice counts leave
    // unused.
    EXPECT_EQ(std::memcmp(testSet.exampleSteps, written.exampleSteps, sizeof written.exampleSteps),
              0);
    EXPECT_EQ(std::memcmp(testSet.exampleAccidentals, written.exampleAccidentals,
                          sizeof written.exampleAccidentals),
              0);
    EXPECT_EQ(std::memcmp(testSet.columnX, written.columnX, sizeof written.columnX), 0);
    EXPECT_EQ(testSet.keySignatureX, written.keySignatureX);
    EXPECT_EQ(testSet.clefX, written.clefX);
  }
}

TEST(TestSetJson, BadInputLeavesTheTestAsItWas) {
  testSet = TestSet{};
  // Values that differ from those in the JSON, so that a partial update would be seen. The reader
  // must finish the whole text before it changes testSet.
  testSet.keySignature = 3;
  testSet.columnX[0] = 40;
  std::string error;
  // The key signature is read before the broken array is found.
  EXPECT_FALSE(readTestSetJson(R"({"keySignature":-2,"columnX":[1,2,"x",4]})", error));
  EXPECT_NE(error.find("columnX"), std::string::npos) << error;
  EXPECT_EQ(testSet.keySignature, 3);
  EXPECT_EQ(testSet.columnX[0], 40);
}

TEST(TestSetJson, SkipsOtherKeysOfAnyShapeAndKeepsAbsentFields) {
  testSet = TestSet{};
  testSet.clefX = 9;
  std::string error;
  // The skipped values hold quotes, commas and brackets inside strings and nested arrays, which a
  // reader that merely searched for the next comma would trip over. A minus sign before 0 still
  // reads as 0.
  ASSERT_TRUE(readTestSetJson(R"( { "note" : "a \"quoted\" , text", "nested": {"a":[1,[2,{}]],)"
                              R"("b":null}, "flags":[true,false], "x": -1.5e3,)"
                              R"( "playedExample" : -0 } )",
                              error))
      << error;
  EXPECT_EQ(testSet.playedExample, 0);
  EXPECT_EQ(testSet.clefX, 9);
  ASSERT_TRUE(readTestSetJson(R"({"clef\u0058":7,"\u0070layedExample":3})", error)) << error;
  EXPECT_EQ(testSet.clefX, 7);
  EXPECT_EQ(testSet.playedExample, 3);
  // A hundred arrays opened and never closed must end in an error return.
  std::string deep(100, '[');
  EXPECT_FALSE(readTestSetJson("{\"a\":" + deep + "}", error));
}

} // namespace
