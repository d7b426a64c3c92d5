// Time to generate one test, for the easiest, a typical and the hardest option set.
#include "generation/generator.h"

#include <benchmark/benchmark.h>

namespace {

void generate(benchmark::State &state, TestOptions options) {
  testOptions = options;
  testSet = TestSet{};
  ProgramRandom random(12345);
  for (auto _ : state)
    benchmark::DoNotOptimize(generateTest(random));
}

TestOptions typical() {
  TestOptions o;
  o.noteCount = 3;
  o.voiceCount = 2;
  o.accidentalRange = 4;
  return o;
}

TestOptions hardest() {
  TestOptions o;
  o.noteCount = 4;
  o.voiceCount = 3;
  o.chromatic = 1;
  o.accidentalRange = 7;
  o.closePosition = 1;
  return o;
}

BENCHMARK_CAPTURE(generate, easiest, TestOptions{});
BENCHMARK_CAPTURE(generate, typical, typical());
BENCHMARK_CAPTURE(generate, hardest, hardest());

} // namespace
