// aurelophon-tool play, run as a separate program.
#include "tool_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Example 1 holds C4 E4 G4 (steps 9, 7, 5 under the treble clef), then G4 B4 D5.
const std::string chordTest =
    R"({"keySignature":0,"playedExample":1,"exampleSteps":[)"
    R"([[0,0,0],[0,0,0],[0,0,0],[0,0,0]],[[9,7,5],[5,3,1],[0,0,0],[0,0,0]],)"
    R"([[0,0,0],[0,0,0],[0,0,0],[0,0,0]],[[0,0,0],[0,0,0],[0,0,0],[0,0,0]],)"
    R"([[0,0,0],[0,0,0],[0,0,0],[0,0,0]],[[0,0,0],[0,0,0],[0,0,0],[0,0,0]]]})";

// Builds one port write exactly as play prints it, with the spaces after the colons and the
// newline. Ports and values are decimal in the output, so 0x330 appears as 816.
std::string line(int t, int port, int value) {
  return "{\"t\": " + std::to_string(t) + ", \"port\": " + std::to_string(port) +
         ", \"value\": " + std::to_string(value) + "}\n";
}

TEST(ToolPlay, MidiChordsWithSpreadByteForByte) {
  // The three channels differ, so each voice can be told apart by the low digit of its status
  // byte.
  const ToolRun run =
      runTool("play --mode 2 --notes 2 --voices 3 --spread 100 --channel 0,1,2", chordTest);
  ASSERT_EQ(run.status, 0) << run.err;
  std::string expected;
  // These are the MIDI numbers of the two chords in chordTest, with middle C as 60.
  const int notes[2][3] = {{60, 64, 67}, {67, 71, 74}};
  for (int i = 0; i < 2; ++i) {
    // Each chord lasts 652 ms, and the second starts in the same millisecond in which the first is
    // released.
    const int start = 652 * i;
    // A spread of 100 divides the chord's length among its voices: 652 / 3 is 217 rounded down, so
    // they enter at 0, 217 and 434 ms. Every message is three bytes sent at one time: note on,
    // note, velocity.
    for (int v = 0; v < 3; ++v)
      for (int byte : {0x90 + v, notes[i][v], 80})
        expected += line(start + 217 * v, 0x330, byte);
    // All voices are released together at the chord's end, however late they entered. These lines
    // must come before the next chord's note-ons, which carry the same time.
    for (int v = 0; v < 3; ++v)
      for (int byte : {0x80 + v, notes[i][v], 80})
        expected += line(start + 652, 0x330, byte);
  }
  expected += "{\"result\": true, \"t\": 1304}\n";
  EXPECT_EQ(run.out, expected);
}

TEST(ToolPlay, SpeakerTonesFromWhatGeneratePrints) {
  const ToolRun generated = runTool("generate --seed 7 --notes 3 --voices 2 --clef 2");
  ASSERT_EQ(generated.status, 0);
  // The line from generate goes in unchanged, so play must also accept the keys it has no use for,
  // such as the draw count.
  const ToolRun run = runTool("play --mode 1 --notes 3 --voices 2 --clef 2 --tempo 184 "
                              "--volume 1,2,3",
                              generated.out);
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream out(run.out);
  std::vector<std::string> lines;
  for (std::string l; std::getline(out, l);)
    lines.push_back(l);
  // Three notes in two voices are played as six single tones, each with five port writes, and the
  // result line follows. The count must hold before the loop indexes the lines.
  ASSERT_EQ(lines.size(), 6u * 5 + 1);
  for (int tone = 0; tone < 6; ++tone) {
    // At tempo 184 a tone lasts 60000 / 184 = 326 ms, rounded down, so tone 2 starts at 652.
    const std::string on = "{\"t\": " + std::to_string(326 * tone) + ", ";
    // Ports 67 and 97 are 0x43 and 0x61 in decimal. The second and third writes of each tone are
    // not compared here.
    EXPECT_EQ(lines[5 * tone], on + "\"port\": 67, \"value\": 182}");
    EXPECT_EQ(lines[5 * tone + 3], on + "\"port\": 97, \"value\": 3}");
    // The closing write of a tone carries the start time of the next one, so there is no pause
    // between them.
    EXPECT_EQ(lines[5 * tone + 4],
              "{\"t\": " + std::to_string(326 * (tone + 1)) + ", \"port\": 97, \"value\": 0}");
  }
  // The end time is that of the last closing write, 6 * 326 = 1956.
  EXPECT_EQ(lines.back(), "{\"result\": true, \"t\": 1956}");
}

TEST(ToolPlay, SilentModePrintsOnlyTheResult) {
  // Mode 0 still needs a complete test as input, so it gets the full chordTest although nothing is
  // played.
  const ToolRun run = runTool("play --mode 0", chordTest);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "{\"result\": true, \"t\": 0}\n");
}

TEST(ToolPlay, BadArgumentsAndInputExitTwoAndPlayNothing) {
  struct Case {
    std::string arguments;
    std::string input;
    std::string message;
  };
  // The rows about arguments pass an empty object, which is itself incomplete, yet the message
  // about the argument must appear. In the same way a playedExample of 6 must be reported as out
  // of range although other keys are missing.
  const Case cases[] = {
      {"play", "{}", "--mode is required"},
      {"play --mode 3", "{}", "--mode: \"3\" is not an integer in 0..2"},
      {"play --mode 1 --tempo 1", "{}", "--tempo: \"1\" is not an integer in 2..32767"},
      {"play --mode 1 --volume 80,80", "{}", "--volume: \"80,80\" is not three integers in 0..127"},
      {"play --mode 1 --channel 0,0,16", "{}",
       "--channel: \"0,0,16\" is not three integers in 0..15"},
      {"play --mode 1 --bogus 1", "{}", "unexpected argument \"--bogus\""},
      {"play --mode 1", "", "not valid JSON: parse error at line 1, column 1"},
      {"play --mode 1", "{\"playedExample\":2", "expected '}'"},
      {"play --mode 1", "{\"playedExample\":1.5}", "playedExample needs integers"},
      {"play --mode 1", "{\"playedExample\":40000}",
       "playedExample needs integers in -32768..32767"},
      {"play --mode 1", "{\"columnX\":[1,2,3]}", "columnX has too few elements"},
      {"play --mode 1", "{\"columnX\":[1,2,3,4,5]}", "columnX has too many elements"},
      {"play --mode 1", "{\"exampleSteps\":[[1,2,3,4,5,6]]}",
       "exampleSteps has too few elements (needs 6)"},
      {"play --mode 1", "{\"exampleSteps\":[1,2,3,4,5,6]}", "exampleSteps needs arrays of 4"},
      {"play --mode 1", "{} {}", "expected end of input"},
      {"play --mode 1", "{\"playedExample\":6}", "playedExample must be within 0..5"},
      {"play --mode 1", "{\"keySignature\":-8}", "keySignature must be within -7..7"},
      // A test without what it plays.
      {"play --mode 2", "{}", "lacks keySignature, playedExample, exampleSteps"},
      {"play --mode 1", "{\"keySignature\":0,\"playedExample\":1}", "lacks exampleSteps"},
      {"play --mode 0", "{\"playedExample\":1}", "lacks keySignature, exampleSteps"},
      {"play --mode 1", "{\"pad\":-+-.eE}", "not valid JSON"},
      {"play --mode 1", "{\"keySignature\":007}", "not valid JSON"},
      // An escaped letter spells the same key.
      {"play --mode 1", "{\"keySignatur\\u0065\":9}", "keySignature must be within -7..7"},
  };
  for (const Case &c : cases) {
    // Many rows share the same arguments, so the trace adds the input to show which row failed.
    SCOPED_TRACE(c.arguments + " < " + c.input);
    const ToolRun run = runTool(c.arguments, c.input);
    EXPECT_EQ(run.status, 2);
    // Input is checked completely before playback, so not even the first port write may be
    // printed.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(ToolPlay, WritesTheSamePlaybackAsAWav) {
  const std::string path = testing::TempDir() + "aurelophon-play.wav";
  const ToolRun run = runTool("play --mode 1 --wav " + path, chordTest);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string wav = readFile(path);
  // The file is removed as soon as it has been read, before any assertion on its content can end
  // the test.
  std::remove(path.c_str());
  // 44 bytes is the size of the plain WAV header, so there must be sound data after it. The check
  // also protects the reads at fixed offsets below.
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 4), "WAVE");
  // Two tones of 652 ms and a second to ring out, in 16-bit stereo.
  std::uint32_t rate = 0;
  // The sample rate is stored at byte 24. It is read from the file so that the length check does
  // not depend on a certain rate.
  std::memcpy(&rate, wav.data() + 24, 4);
  // One stereo frame of 16-bit samples takes 4 bytes.
  const double seconds = static_cast<double>(wav.size() - 44) / (rate * 4.0);
  EXPECT_NEAR(seconds, 2.304, 0.01);
  // After the port writes, the WAV's levels: two steady tones that the limiter leaves alone.
  const std::size_t levels = run.out.rfind("{\"peakDbfs\": -");
  // The minus sign belongs to the search text, so the peak must lie below full scale.
  ASSERT_NE(levels, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"result\": true"), std::string::npos);
  EXPECT_LT(run.out.find("\"result\": true"), levels);
  EXPECT_NE(run.out.find(", \"loudnessLufs\": -", levels), std::string::npos);
  // The last 19 characters are exactly this text with its newline, which also proves that nothing
  // is printed after the levels.
  EXPECT_EQ(run.out.substr(run.out.size() - 19), "\"limiterDb\": 0.00}\n");

  const ToolRun unwritable = runTool("play --mode 1 --wav /nonexistent/dir/x.wav", chordTest);
  // The arguments and the input are good here and only the writing fails, so the status is 1 and
  // not 2.
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.err.find("/nonexistent/dir/x.wav"), std::string::npos);
}

} // namespace
