#pragma once

#include "generation/generator.h"

#include <gtest/gtest.h>

#include <vector>

// Every test starts from the records as they are when the program loads.
class GeneratorTest : public ::testing::Test {
protected:
  void SetUp() override {
    testOptions = TestOptions{};
    testSet = TestSet{};
  }

  using Column = std::vector<StaffStep>;
  // The meaningful steps of example e, column by column.
  static std::vector<Column> exampleSteps(int e) {
    std::vector<Column> columns;
    for (int c = 0; c < testOptions.noteCount; ++c)
      columns.emplace_back(testSet.exampleSteps[e][c],
                           testSet.exampleSteps[e][c] + testOptions.voiceCount);
    return columns;
  }
  static std::vector<Column> referenceSteps() {
    std::vector<Column> columns;
    for (int c = 0; c < testOptions.noteCount; ++c)
      columns.emplace_back(testSet.referenceSteps[c],
                           testSet.referenceSteps[c] + testOptions.voiceCount);
    return columns;
  }
};
