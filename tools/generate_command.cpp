// aurelophon-tool generate: runs the test generator and prints each test as JSON.
#include "generation/generator.h"
#include "generation/scripted_random.h"
#include "tools/args.h"
#include "tools/commands.h"
#include "tools/test_set_json.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr const char *generateUsage =
    "usage: aurelophon-tool generate [--notes 2|3|4] [--voices 1|2|3] [--clef 0|1|2]\n"
    "                                [--chromatic 0|1] [--accidentals 0|2|4|7] [--start 0|1|2]\n"
    "                                [--close 0|1] (--seed S | --draws FILE) [--count K]\n";

struct OptionSpec {
  std::string_view flag;
  std::int16_t TestOptions::*field;
  std::initializer_list<long> allowed;
};

const OptionSpec optionSpecs[] = {
    {"--notes", &TestOptions::noteCount, {2, 3, 4}},
    {"--voices", &TestOptions::voiceCount, {1, 2, 3}},
    {"--clef", &TestOptions::clef, {0, 1, 2}},
    {"--chromatic", &TestOptions::chromatic, {0, 1}},
    {"--accidentals", &TestOptions::accidentalRange, {0, 2, 4, 7}},
    {"--start", &TestOptions::startMode, {0, 1, 2}},
    {"--close", &TestOptions::closePosition, {0, 1}},
};

// Reads whitespace-separated draws 0..32767; on a bad value, names it in error.
bool readDraws(std::istream &in, std::vector<std::int16_t> &draws, std::string &error) {
  std::string token;
  while (in >> token) {
    long value;
    if (!parseInteger(token, 0, 32767, value)) {
      error = "draw value \"" + token + "\" (number " + std::to_string(draws.size() + 1) +
              ") is not an integer in 0..32767";
      return false;
    }
    draws.push_back(static_cast<std::int16_t>(value));
  }
  return true;
}

} // namespace

int generateCommand(std::span<const std::string_view> args) {
  long seed = -1;
  std::string drawsPath;
  bool haveDraws = false;
  long count = 1;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view flag = args[i];
    if (i + 1 >= args.size())
      return usageError(generateUsage, "missing value after " + std::string(flag));
    const std::string_view value = args[++i];
    long number = 0;
    bool known = false;
    for (const OptionSpec &spec : optionSpecs)
      if (flag == spec.flag) {
        known = true;
        if (!parseInteger(value, 0, 7, number) || !isOneOf(number, spec.allowed))
          return usageError(generateUsage,
                            "invalid value for " + std::string(flag) + ": " + std::string(value));
        testOptions.*spec.field = static_cast<std::int16_t>(number);
      }
    if (known)
      continue;
    if (flag == "--seed") {
      if (!parseInteger(value, 0, 65535, seed))
        return usageError(generateUsage, "--seed takes 0..65535, not " + std::string(value));
    } else if (flag == "--draws") {
      drawsPath = value;
      haveDraws = true;
    } else if (flag == "--count") {
      if (!parseInteger(value, 1, 1000000, count))
        return usageError(generateUsage, "--count takes 1..1000000, not " + std::string(value));
    } else {
      return usageError(generateUsage, "unknown option " + std::string(flag));
    }
  }
  if ((seed >= 0) == haveDraws)
    return usageError(generateUsage, "give exactly one of --seed and --draws");

  std::unique_ptr<RandomSource> source;
  if (haveDraws) {
    std::vector<std::int16_t> draws;
    std::string error;
    std::ifstream file;
    if (drawsPath != "-") {
      file.open(drawsPath);
      if (!file)
        return usageError(generateUsage, "cannot read draws file " + drawsPath);
    }
    if (!readDraws(drawsPath == "-" ? std::cin : file, draws, error))
      return usageError(generateUsage, error);
    source = std::make_unique<ScriptedRandom>(std::move(draws));
  } else {
    source = std::make_unique<ProgramRandom>(static_cast<std::uint16_t>(seed));
  }

  for (long k = 0; k < count; ++k) {
    CountingRandom counted(*source);
    bool result;
    try {
      result = generateTest(counted);
    } catch (const DrawsExhausted &) {
      std::fflush(stdout);
      std::fprintf(stderr, "aurelophon-tool: the draws ran out during generation %ld\n", k + 1);
      return 3;
    }
    std::printf("%s\n", testSetJson(result, counted.count).c_str());
    std::fflush(stdout);
  }
  return 0;
}
