// Every subcommand reports a failed write and stops reading at its stated input limit.
#include "tool_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Every note of every example on the top space.
const std::string oneTest = [] {
  std::string steps;
  for (int example = 0; example < 6; ++example)
    steps += std::string(example > 0 ? "," : "") + "[[0,0,0],[0,0,0],[0,0,0],[0,0,0]]";
  return R"({"keySignature":0,"playedExample":0,"exampleSteps":[)" + steps +
         R"(],"columnX":[40,60,0,0]})";
}();
const std::string drawArgs = "draw --width 640 --height 400 --line-height 16 --example 0 --out ";

TEST(ToolOutput, AFullDeviceIsReportedWithExitOne) {
  // draw insists on an image name, so the full device gets one.
  const std::filesystem::path dir = testing::TempDir() + "aurelophon-full";
  std::filesystem::create_directories(dir);
  for (const char *name : {"full.pbm", "full.png"}) {
    std::filesystem::remove(dir / name);
    std::filesystem::create_symlink("/dev/full", dir / name);
  }
  struct Case {
    std::string arguments;
    std::string input;
  };
  const Case cases[] = {
      {"--help >/dev/full", ""},
      {"generate --seed 1 >/dev/full", ""},
      {"generate --seed 1 --count 1000 >/dev/full", ""},
      {"play --mode 2 >/dev/full", oneTest},
      {"play --mode 0 >/dev/full", oneTest},
      {"layout --width 640 --height 400 --line-height 16 >/dev/full", ""},
      {drawArgs + (dir / "full.pbm").string(), oneTest},
      {drawArgs + (dir / "full.png").string(), oneTest},
      {"play --mode 1 --wav /dev/full", oneTest},
  };
  for (const Case &c : cases) {
    const ToolRun run = runTool(c.arguments, c.input);
    EXPECT_EQ(run.status, 1) << c.arguments;
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << c.arguments << ": " << run.err;
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << c.arguments;
  }
  std::filesystem::remove_all(dir);
}

TEST(ToolInput, EndlessInputStopsPromptlyAtTheStatedLimit) {
  struct Case {
    std::string source;
    std::string arguments;
    std::string message;
  };
  const Case cases[] = {
      {"cat /dev/zero", "play --mode 2", "longer than 1 MiB"},
      {"cat /dev/zero", "draw --width 640 --height 400 --line-height 16 --example 0 --out x.pbm",
       "longer than 1 MiB"},
      {"true", "generate --draws /dev/zero", "draw value number 1 is longer"},
      // All-zero draws never complete a test: the generator keeps choosing the start note.
      {"yes 0", "generate --draws - --count 3", "more than 1 MiB of draws"},
      {"yes ''", "generate --draws -", "more than 1 MiB of draws"},
  };
  for (const Case &c : cases) {
    const ToolRun run = runToolFrom(c.source, c.arguments);
    EXPECT_EQ(run.status, 2) << c.source << " | " << c.arguments;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
  }
}

// Draws are read as the generator asks for them, so the tests made before an endless or
// broken stream show up at once.
TEST(ToolInput, DrawsAreReadAsAStream) {
  const std::string wholeTest = "3 0 1 2  0 1 0 4  0 1 0 5  0 1 0 2  0 1 0 1  0 1 0 0  0 1 0 7";
  const ToolRun run =
      runToolFrom("(echo '" + wholeTest + "'; yes 0)", "generate --draws - --count 2");
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(run.out.find("\"result\":true,\"draws\":28,"), std::string::npos) << run.out;
}

} // namespace
