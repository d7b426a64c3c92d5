/*
 * Compares example e with each earlier one, voice by voice in index order, stopping at the first
 * difference in step or accidental. Example 0 is distinct at once.
 */
#include "generation/generator.h"

bool isDistinctExample(std::int16_t e) {
  const std::int16_t n = testOptions.noteCount;
  const std::int16_t m = testOptions.voiceCount;
  for (int f = 0; f < e; ++f) {
    bool allEqual = true;
    for (int c = 0; c < n && allEqual; ++c)
      for (int v = 0; v < m && allEqual; ++v)
        allEqual = testSet.exampleSteps[f][c][v] == testSet.exampleSteps[e][c][v] &&
                   testSet.exampleAccidentals[f][c][v] == testSet.exampleAccidentals[e][c][v];
    if (allEqual)
      return false;
  }
  return true;
}
