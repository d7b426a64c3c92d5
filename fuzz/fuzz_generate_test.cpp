// generateTest over any option set (the first seven bytes) and any stream of draws (the
// rest, two bytes a draw): it ends when the draws run out, and every test it completes is
// one that playback and drawing can take.
#include "generation/generator.h"
#include "generation/scripted_random.h"

#include <cstdlib>
#include <vector>

namespace {

std::int16_t pick(std::uint8_t byte, std::initializer_list<std::int16_t> choices) {
  return choices.begin()[byte % choices.size()];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 7)
    return 0;
  testOptions = TestOptions{};
  testOptions.noteCount = pick(data[0], {2, 3, 4});
  testOptions.voiceCount = pick(data[1], {1, 2, 3});
  testOptions.clef = pick(data[2], {0, 1, 2});
  testOptions.chromatic = pick(data[3], {0, 1});
  testOptions.accidentalRange = pick(data[4], {0, 2, 4, 7});
  testOptions.startMode = pick(data[5], {0, 1, 2});
  testOptions.closePosition = pick(data[6], {0, 1});
  std::vector<std::int16_t> draws;
  for (std::size_t i = 7; i + 1 < size; i += 2)
    draws.push_back(static_cast<std::int16_t>((data[i] | data[i + 1] << 8) & 0x7FFF));
  ScriptedRandom random(std::move(draws));
  bool made;
  try {
    made = generateTest(random);
  } catch (const DrawsExhausted &) {
    return 0;
  }
  if (!made)
    return 0;
  const TestSet &t = testSet;
  if (t.playedExample < 0 || t.playedExample >= exampleCount ||
      t.keySignature < -testOptions.accidentalRange || t.keySignature > testOptions.accidentalRange)
    std::abort();
  for (int e = 0; e < exampleCount; ++e)
    for (int c = 0; c < testOptions.noteCount; ++c)
      for (int v = 0; v < testOptions.voiceCount; ++v)
        if (t.exampleSteps[e][c][v] < lowestPlayableStep ||
            t.exampleSteps[e][c][v] > highestPlayableStep || t.exampleAccidentals[e][c][v] < 0 ||
            t.exampleAccidentals[e][c][v] > 3)
          std::abort();
  for (int c = 0; c < testOptions.noteCount; ++c)
    if (t.columnX[c] <= 0 || t.columnX[c] >= 100)
      std::abort();
  return 0;
}
