// aurelophon-tool generate, run as a separate program.
#include "tool_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the generate command in a shell through runTool and judges it by exit status, standard
// output and standard error alone. A good run exits 0 and prints one line of JSON for each
// generated test. Bad arguments or bad draws exit 2 and leave standard output empty, while a draw
// script that ends too early exits 3 after the finished tests have been printed. This helper
// splits the output at newlines, so that a test can count the generations before it looks inside
// one. The tests share no state and can run in any order.
std::vector<std::string> lines(const std::string &text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    result.push_back(line);
  return result;
}

TEST(ToolGenerate, SameSeedGivesTheRecordedOutput) {
  // Recorded once; the generator's stream is fixed arithmetic, so every build agrees.
  const ToolRun defaults = runTool("generate --seed 1 --count 3");
  // The tool's standard error is streamed into the failure message, because the status alone would
  // not say what went wrong.
  EXPECT_EQ(defaults.status, 0) << defaults.err;
  EXPECT_EQ(defaults.out, readFile(FIXTURES_DIR "/generate_seed1_count3.jsonl"));
  // 65535 is the largest seed accepted, since 65536 is refused further down. Four notes is
  // likewise the limit, as 5 is refused.
  const ToolRun hardest = runTool("generate --notes 4 --voices 3 --chromatic 1 --accidentals 7 "
                                  "--close 1 --start 2 --seed 65535");
  EXPECT_EQ(hardest.status, 0) << hardest.err;
  EXPECT_EQ(hardest.out, readFile(FIXTURES_DIR "/generate_hardest_seed65535.jsonl"));
}

TEST(ToolGenerate, PrintsWholeArraysInTheDocumentedOrder) {
  const ToolRun run = runTool("generate --seed 9");
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> out = lines(run.out);
  // This has to be an assertion that stops the test, because out[0] is read next. Without --count
  // the command prints one generation.
  ASSERT_EQ(out.size(), 1u);
  const std::string &line = out[0];
  std::size_t at = 0;
  for (const char *key :
       {"\"result\":", "\"draws\":", "\"keySignature\":", "\"playedExample\":",
        "\"referenceSteps\":[[", "\"referenceAccidentals\":[[", "\"exampleSteps\":[[[",
        "\"exampleAccidentals\":[[[", "\"columnX\":[", "\"keySignatureX\":15", "\"clefX\":1}"}) {
    // Each search starts where the previous key was found, so a key that is present but too early
    // in the line fails just like a missing one.
    const std::size_t found = line.find(key, at);
    ASSERT_NE(found, std::string::npos) << key;
    at = found;
  }
  // 6 x 4 x 3 steps: 72 numbers between the brackets of exampleSteps.
  const std::size_t begin = line.find("\"exampleSteps\":") + 15;
  // Three closing brackets in a row first occur at the end of the whole array. Between two
  // examples there are only two, followed by a comma.
  const std::size_t end = line.find("]]]", begin);
  const std::string steps = line.substr(begin, end - begin);
  // Every comma in the nested array stands between two neighbouring numbers, so 72 numbers give 71
  // commas however the brackets fall.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), ','), 71);
}

TEST(ToolGenerate, ScriptedDrawsCountedPerGenerationAndRunningOut) {
  // One whole test of two notes in one voice (16 draws), then a second that runs dry.
  const std::string script = "3 0 1 2  0 1 0 4  0 1 0 5  0 1 0 2  0 1 0 1  0 1 0 0  0 1 0 7\n"
                             "0 0 1";
  // The first script line holds seven groups of four numbers, 28 in all, which is the draw count
  // expected in the output. The second generation finds only three numbers.
  const ToolRun run = runTool("generate --draws - --count 2", script);
  EXPECT_EQ(run.status, 3);
  const std::vector<std::string> out = lines(run.out);
  // The generation that ran dry must print no partial line, but the one finished before it stays
  // in the output.
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0].find("\"result\":true,\"draws\":28,"), std::string::npos) << out[0];
  // Two notes in one voice fill only the first slot of the first two triples. The unused voices
  // stay 0.
  EXPECT_NE(out[0].find("\"exampleSteps\":[[[9,0,0],[7,0,0]"), std::string::npos);
  EXPECT_NE(run.err.find("ran out"), std::string::npos);
}

TEST(ToolGenerate, RejectsBadArgumentsWithUsage) {
  struct Case {
    const char *arguments;
    const char *stdinText;
    const char *message;
  };
  const Case cases[] = {
      {"generate", "", "exactly one of --seed and --draws"},
      {"generate --seed 1 --draws -", "", "exactly one of --seed and --draws"},
      {"generate --seed 65536", "", "--seed"},
      {"generate --seed -1", "", "--seed"},
      {"generate --seed 1 --notes 5", "", "--notes"},
      {"generate --seed 1 --accidentals 3", "", "--accidentals"},
      {"generate --seed 1 --voices", "", "--voices: 1 required"},
      {"generate --seed 1 --count 0", "", "--count"},
      {"generate --seed 1 --colour 2", "", "unexpected argument \"--colour\""},
      {"frobnicate", "", "Usage: aurelophon-tool COMMAND"},
  };
  // The message is matched as a substring, so the surrounding wording may change. The usage check
  // stops before the command name, which lets the same text match the general usage shown for an
  // unknown command.
  for (const Case &c : cases) {
    const ToolRun run = runTool(c.arguments, c.stdinText);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    EXPECT_NE(run.err.find("Usage: aurelophon-tool"), std::string::npos) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
  }
}

TEST(ToolGenerate, HelpGoesToStandardOutputWithEveryOption) {
  // Help that was asked for is a success, so it exits 0 on standard output, whereas the usage
  // shown after a mistake goes to standard error with status 2.
  const ToolRun run = runTool("generate --help");
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char *option : {"--notes", "--voices", "--clef", "--chromatic", "--accidentals",
                             "--start", "--close", "--seed", "--draws", "--count"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

TEST(Tool, HelpOfTheWholeToolGoesToStandardOutputAsACommandsDoes) {
  for (const char *arguments : {"--help", "-h"}) {
    const ToolRun run = runTool(arguments);
    EXPECT_EQ(run.status, 0) << arguments;
    EXPECT_EQ(run.err, "") << arguments;
    EXPECT_NE(run.out.find("Usage: aurelophon-tool COMMAND"), std::string::npos) << arguments;
    EXPECT_NE(run.out.find("commands: generate play layout draw"), std::string::npos) << run.out;
  }
}

TEST(ToolGenerate, BadDrawsExitTwoAndSayWhy) {
  struct Case {
    const char *arguments;
    const char *stdinText;
    const char *message;
  };
  // Positions count from 1, so x3 after two good values is number 3. The values 32768 and -4 are
  // refused as out of range, not wrapped or clamped.
  const Case cases[] = {
      {"generate --draws -", "1 2 x3", "\"x3\" (number 3)"},
      {"generate --draws -", "1 32768", "\"32768\""},
      {"generate --draws -", "-4", "\"-4\""},
      {"generate --draws /nonexistent/draws.txt", "", "cannot read"},
      // A directory opens like a file and fails at the first read.
      {"generate --draws /", "", "cannot read"},
  };
  for (const Case &c : cases) {
    const ToolRun run = runTool(c.arguments, c.stdinText);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    // A bad value met partway through the first test must not leave half a line behind.
    EXPECT_EQ(run.out, "") << c.arguments;
  }
}

} // namespace
