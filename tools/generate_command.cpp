// aurelophon-tool generate: runs the test generator and prints each test as JSON.
#include "generation/generator.h"
#include "generation/scripted_random.h"
#include "tools/cli_options.h"
#include "tools/commands.h"
#include "tools/draw_stream.h"
#include "tools/json_test_set.h"
#include "tools/tool_io.h"

#include <cerrno>
#include <cstring>

bool parseGenerateArgs(std::span<const std::string_view> args, GenerateArgs &g, int &status) {
  SubcommandOptions options("generate", "Makes tests as the program does and prints each as "
                                        "one line of JSON.");
  // The options are bound by reference to the global testOptions, so those not given keep the
  // values it already holds.
  TestOptions &o = testOptions;
  options.integer("--notes", o.noteCount, "notes in an example", 2, 4);
  options.integer("--voices", o.voiceCount, "voices", 1, 3);
  options.integer("--clef", o.clef, "treble (0), alto (1) or bass (2)", 0, 2);
  options.integer("--chromatic", o.chromatic, "chromatic notes", 0, 1);
  // The list narrows the range: 3 lies within 0..7 but is refused, because only 0, 2, 4 and 7 are
  // allowed.
  options.integer("--accidentals", o.accidentalRange, "most signs in the key", 0, 7, {0, 2, 4, 7});
  options.integer("--start", o.startMode, "the major (0) or minor (1) tonic, or any note (2)", 0,
                  2);
  options.integer("--close", o.closePosition, "close position", 0, 1);
  options.integer("--seed", g.seed, "seeds the program's random stream", 0, 65535);
  options.text("--draws", g.drawsPath,
               "a file (- for standard input) of draws 0..32767 to use instead; one test may "
               "read at most 1 MiB of it",
               "FILE");
  options.integer("--count", g.count, "tests to make", 1, 1000000);
  if (!options.parse(args, status))
    return false;
  // The two sides are equal when both sources or neither was given. With --seed 5 alone they are
  // true and false, which passes. Seed 0 is valid, so -1 stands for no seed.
  if ((g.seed >= 0) == !g.drawsPath.empty()) {
    status = options.usageError("give exactly one of --seed and --draws");
    return false;
  }
  return true;
}

int runGenerate(const GenerateArgs &g, std::FILE *draws, const std::string &drawsName,
                std::FILE *out) {
  // Both sources are built but one is used. With a seed, draws may be null, because the stream
  // then only has its counter reset and is never read; without one, the 0 given here has no
  // effect.
  ProgramRandom seeded(static_cast<std::uint16_t>(g.seed >= 0 ? g.seed : 0));
  StreamRandom stream(draws, drawsName);
  RandomSource &source = g.seed >= 0 ? static_cast<RandomSource &>(seeded) : stream;

  for (long k = 0; k < g.count; ++k) {
    // Only the text count starts again. The stream keeps its place, so each test continues with
    // the draws after those of the previous one.
    stream.startGeneration();
    // A new counter for each test makes the printed "draws" the number taken by that test alone.
    CountingRandom counted(source);
    bool result;
    try {
      result = generateTest(counted);
    } catch (const DrawsExhausted &) {
      // Output is finished before the message is printed, and a failure there decides the exit
      // status instead of 3.
      if (const int failed = finishOutput(out, "standard output"))
        return failed;
      std::fprintf(stderr, "aurelophon-tool: the draws ran out during generation %ld\n", k + 1);
      return 3;
    } catch (const BadDraws &bad) {
      if (const int failed = finishOutput(out, "standard output"))
        return failed;
      // Generations are numbered from 1 in the messages, so k = 0 is reported as generation 1.
      std::fprintf(stderr, "aurelophon-tool: generation %ld: %s\n", k + 1, bad.what());
      return 2;
    }
    printTestSetJson(out, result, counted.count);
    // Each test goes out as it is made, and a full output stops the run.
    if (const int failed = finishOutput(out, "standard output"))
      return failed;
  }
  return 0;
}

int generateCommand(std::span<const std::string_view> args) {
  GenerateArgs g;
  int status = 0;
  if (!parseGenerateArgs(args, g, status))
    return status;
  std::FILE *draws = nullptr;
  if (g.drawsPath == "-") {
    draws = stdin;
  } else if (!g.drawsPath.empty()) {
    draws = std::fopen(g.drawsPath.c_str(), "r");
    if (!draws) {
      std::fprintf(stderr, "aurelophon-tool: cannot read draws file %s: %s\n", g.drawsPath.c_str(),
                   std::strerror(errno));
      return 2;
    }
  }
  status = runGenerate(g, draws, g.drawsPath == "-" ? "standard input" : g.drawsPath, stdout);
  // Only a file opened here is closed; with a seed draws is still null, and stdin is left open.
  if (draws && draws != stdin)
    std::fclose(draws);
  return status;
}
