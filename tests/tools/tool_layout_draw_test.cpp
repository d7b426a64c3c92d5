// aurelophon-tool layout and draw, run as a person would run them.
#include "tool_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs layout and draw in a shell and checks the numbers and the images they produce. The layout
// tests compare printed rectangles for given window sizes, and the draw tests feed this JSON on
// standard input and read the image file back. Both use a window of 640 by 400 with line height
// 16, so the pixel positions tested in the image follow from the layout values. The JSON has one
// visible note, in example 0 at column 40 with step 5 and accidental 1. Refused input exits 2 in
// both commands.
const std::string workedTest =
    R"({"keySignature":2,"columnX":[40,0,0,0],"keySignatureX":15,"clefX":1,)"
    R"("exampleSteps":[[[5,0,0],[0,0,0],[0,0,0],[0,0,0]],[[0,0,0],[0,0,0],[0,0,0],[0,0,0]],)"
    R"([[0,0,0],[0,0,0],[0,0,0],[0,0,0]],[[0,0,0],[0,0,0],[0,0,0],[0,0,0]],)"
    R"([[0,0,0],[0,0,0],[0,0,0],[0,0,0]],[[0,0,0],[0,0,0],[0,0,0],[0,0,0]]],)"
    R"("exampleAccidentals":[[[1,0,0],[0,0,0],[0,0,0],[0,0,0]],[[0,0,0],[0,0,0],[0,0,0],[0,0,0]],)"
    R"([[0,0,0],[0,0,0],[0,0,0],[0,0,0]],[[0,0,0],[0,0,0],[0,0,0],[0,0,0]],)"
    R"([[0,0,0],[0,0,0],[0,0,0],[0,0,0]],[[0,0,0],[0,0,0],[0,0,0],[0,0,0]]]})";

TEST(ToolLayout, PrintsTheWorkedExampleAsOneLine) {
  const ToolRun run = runTool("layout --width 640 --height 400 --line-height 16");
  EXPECT_EQ(run.status, 0) << run.err;
  // The columns can be checked by hand. Three example buttons of 196 with four gaps of 13 fill 640
  // exactly, and five command buttons of 90 with six gaps of 30 take 630. The status line lies at
  // 400 - 4 * 16 = 336.
  EXPECT_EQ(
      run.out,
      R"({"buttonUnit":30,"commandButtons":[[30,368,90,24],[150,368,90,24],[270,368,90,24],)"
      R"([390,368,90,24],[510,368,90,24]],"exampleButtons":[[13,32,196,128],[222,32,196,128],)"
      R"([431,32,196,128],[13,192,196,128],[222,192,196,128],[431,192,196,128]],)"
      R"("statusLine":[160,336,320,16],"lineSpacing":8,"noteWidth":9,"accidentalWidth":6,)"
      R"("clefWidth":22,"staffTop":48})"
      "\n");
}

TEST(ToolLayout, RejectsMissingAndBadArguments) {
  // The cases are a missing option, a negative width, a value that is no number, an unknown option
  // and a line height one too large. With 8193 the status line would lie at 0 - 4 * 8193 = -32772,
  // below the 16-bit minimum of -32768.
  for (const char *args : {"layout --width 640 --height 400",
                           "layout --width -1 --height 4 "
                           "--line-height 16",
                           "layout --width 640 --height 400 --line-height x",
                           "layout --width 640 --height 400 --line-height 16 --depth 3",
                           "layout --width 640 --height 0 --line-height 8193"}) {
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_NE(run.err.find("Usage: aurelophon-tool"), std::string::npos) << args;
    EXPECT_TRUE(run.out.empty()) << args;
  }
}

// The tallest line height still leaves every value in 16 bits: the status line at H - 4 L.
TEST(ToolLayout, TallestLineHeightKeepsSixteenBits) {
  // Height 0 is the worst case, because the status line's position is the height minus four line
  // heights.
  const ToolRun run = runTool("layout --width 0 --height 0 --line-height 8192");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(R"("statusLine":[0,-32768,0,8192])"), std::string::npos) << run.out;
  // Layout prints a negative height as it is. The expected heights fit 2H/5 - 2L, which gives 160
  // - 32 = 128 for the worked example and 0 - 16384 here. Only draw refuses such a button.
  EXPECT_NE(run.out.find(R"("exampleButtons":[[0,-4096,0,-16384])"), std::string::npos) << run.out;
}

TEST(ToolDraw, WritesTheWorkedExampleAsBinaryPbmAndPng) {
  const std::string pbm = testing::TempDir() + "worked.pbm";
  const std::string png = testing::TempDir() + "worked.png";
  ToolRun run =
      runTool("draw --width 640 --height 400 --line-height 16 --example 0 --focus --out " + pbm,
              workedTest);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string image = readFile(pbm);
  const std::string header = "P4\n196 128\n";
  // A binary PBM row is padded to whole bytes, so 196 pixels take 25 bytes, not 24.5. The size
  // must be right before the lambda below indexes into the data.
  ASSERT_EQ(image.size(), header.size() + 25 * 128);
  EXPECT_EQ(image.substr(0, header.size()), header);
  const auto black = [&](int x, int y) {
    const unsigned char byte =
        static_cast<unsigned char>(image[header.size() + static_cast<std::size_t>(y * 25 + x / 8)]);
    // The leftmost pixel is the highest bit, and a set bit is black. For (83, 72) the byte is 72 *
    // 25 + 10 = 1810 after the header, and the bit is 7 - 3 = 4.
    return ((byte >> (7 - x % 8)) & 1) != 0;
  };
  // With a line spacing of 8 each step is 4 pixels, so step 5 puts the head at 48 + 20 = 68. Half
  // of its 9 by 8 size leads to (83, 72).
  EXPECT_TRUE(black(83, 72));                     // the middle of the note head at (79, 68)
  // The stem stands in the last column of the head, 79 + 9 - 1 = 87.
  EXPECT_TRUE(black(87, 50));                     // its stem
  EXPECT_TRUE(black(0, 0) && !black(3, 0));       // the dotted focus frame
  // Row 48 is the staffTop that layout prints for the same sizes.
  EXPECT_TRUE(black(100, 48) && !black(100, 47)); // the top staff line

  run = runTool("draw --width 640 --height 400 --line-height 16 --example 0 --out " + png,
                workedTest);
  ASSERT_EQ(run.status, 0) << run.err;
  // A PNG file starts with one non-ASCII byte, so the letters are at offsets 1 to 3.
  EXPECT_EQ(readFile(png).substr(1, 3), "PNG");
}

// The desktop's scale sets the width of the lines, rounded, as the window does; 1 when not
// given.
TEST(ToolDraw, DrawsTheLinesAsWideAsTheScaleRoundedGives) {
  const std::string base = "draw --width 640 --height 400 --line-height 16 --example 0 --out ";
  const std::string one = testing::TempDir() + "one.pbm", near = testing::TempDir() + "near.pbm",
                    two = testing::TempDir() + "two.pbm";
  ASSERT_EQ(runTool(base + one, workedTest).status, 0);
  ASSERT_EQ(runTool(base + near + " --scale 1.4", workedTest).status, 0);
  ToolRun run = runTool(base + two + " --scale 2", workedTest);
  ASSERT_EQ(run.status, 0) << run.err;
  // 1.4 rounds to 1, so the file must equal the one drawn without --scale, byte for byte.
  EXPECT_EQ(readFile(near), readFile(one));
  const std::string image = readFile(two);
  const std::size_t header = std::string("P4\n196 128\n").size();
  const auto black = [&](int x, int y) {
    const unsigned char byte =
        static_cast<unsigned char>(image[header + static_cast<std::size_t>(y * 25 + x / 8)]);
    return ((byte >> (7 - x % 8)) & 1) != 0;
  };
  // The second row of a wide staff line is added below, so its top edge stays at 48.
  EXPECT_TRUE(!black(100, 47) && black(100, 48) && black(100, 49) && !black(100, 50));
  // The stem grows to the left instead, which keeps its right edge at column 87, flush with the
  // head.
  EXPECT_TRUE(!black(85, 50) && black(86, 50) && black(87, 50) && !black(88, 50)); // the stem

  // The empty string leaves --scale as the last word of the command, so that case tests an option
  // without its value. The case 2pt tests that trailing letters are not ignored.
  for (const char *scale : {"0", "17", "x", "2pt", ""}) {
    run = runTool(base + one + " --scale " + scale, workedTest);
    EXPECT_EQ(run.status, 2) << scale;
    EXPECT_NE(run.err.find("--scale"), std::string::npos) << run.err;
  }
}

TEST(ToolDraw, RefusesExamplesWithoutAreaAndBadInput) {
  const std::string out = testing::TempDir() + "none.pbm";
  ToolRun run =
      runTool("draw --width 640 --height 65 --line-height 16 --example 0 --out " + out, workedTest);
  EXPECT_EQ(run.status, 2);
  // At height 65 the button would be 26 - 32 = -6 pixels high, and the message has to give that
  // size.
  EXPECT_NE(run.err.find("196 x -6"), std::string::npos) << run.err;

  run = runTool("draw --width 640 --height 400 --line-height 16 --example 0 --out " + out,
                "{\"columnX\":[1,2]");
  EXPECT_EQ(run.status, 2);
  EXPECT_FALSE(run.err.empty());

  // A key signature beyond seven signs has no table entries to draw from.
  for (const char *key : {"8", "-8", "300"}) {
    run = runTool("draw --width 640 --height 400 --line-height 16 --example 0 --out " + out,
                  std::string("{\"keySignature\":") + key + ",\"columnX\":[40,0,0,0]}");
    EXPECT_EQ(run.status, 2) << key;
    EXPECT_NE(run.err.find("keySignature"), std::string::npos) << run.err;
  }

  // Examples are numbered 0 to 5, so 6 is one too many. The others are an unsupported file ending,
  // a missing --example and an option that generate takes but draw does not.
  for (const char *args : {"draw --width 640 --height 400 --line-height 16 --example 6 --out a.pbm",
                           "draw --width 640 --height 400 --line-height 16 --example 0 --out a.jpg",
                           "draw --width 640 --height 400 --line-height 16 --out a.pbm",
                           "draw --width 640 --height 400 --line-height 16 --example 0 --out "
                           "a.pbm --voices 4"}) {
    run = runTool(args, workedTest);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_NE(run.err.find("Usage: aurelophon-tool"), std::string::npos) << args;
  }
}

} // namespace
