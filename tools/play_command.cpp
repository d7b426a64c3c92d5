// aurelophon-tool play: plays a test's example on the virtual clock and prints every port
// write, optionally rendering the same playback into a WAV file.
#include "generation/data_model.h"
#include "platform/audio/offline_render.h"
#include "platform/clock/virtual_clock.h"
#include "platform/ports/mpu401_device.h"
#include "platform/ports/port_bus.h"
#include "platform/ports/recording_sink.h"
#include "platform/ports/timer_speaker.h"
#include "sound/delay_timer.h"
#include "sound/pitch_table.h"
#include "sound/playback.h"
#include "sound/sound_settings.h"
#include "tools/cli_options.h"
#include "tools/commands.h"
#include "tools/json_test_set.h"
#include "tools/tool_io.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Three comma-separated integers within lo..hi.
bool parseTriple(std::string_view text, long lo, long hi, std::int16_t (&out)[maxVoices]) {
  for (int v = 0; v < maxVoices; ++v) {
    const std::size_t comma = text.find(',');
    const bool last = v == maxVoices - 1;
    // A comma must follow every value but the last. "1,2" fails at the second value, where a comma
    // is missing, and "1,2,3,4" at the third, where one is left over.
    if (last != (comma == std::string_view::npos))
      return false;
    long value = 0;
    // On the last round comma is npos, so substr takes all that remains. An empty value or one
    // with a space before it is refused by parseInteger.
    if (!parseInteger(text.substr(0, comma), lo, hi, value))
      return false;
    // Values are stored as they are read, so text that fails later leaves out partly filled.
    out[v] = static_cast<std::int16_t>(value);
    text = last ? std::string_view() : text.substr(comma + 1);
  }
  return true;
}

// An option of one value for each voice, V1,V2,V3.
void addTriple(SubcommandOptions &options, const std::string &flag, std::int16_t (&into)[maxVoices],
               const std::string &help, long lo, long hi) {
  const std::string range = std::to_string(lo) + ".." + std::to_string(hi);
  // The lambdas are called after this function has returned, so lo, hi and range are captured by
  // value. The target is captured by reference and must live until the options are parsed.
  options.text(
      flag, help, range + "," + range + "," + range, Presence::optional,
      [lo, hi, range](const std::string &text) -> std::string {
        // A scratch array takes the values while the text is being judged, so a bad text never
        // leaves the real settings half changed.
        std::int16_t values[maxVoices];
        return parseTriple(text, lo, hi, values)
                   ? std::string()
                   : "\"" + text + "\" is not three integers in " + range;
      },
      [&into, lo, hi](const std::string &text) { parseTriple(text, lo, hi, into); });
}

// The values that playback relies on, as the generator makes them.
std::string checkPlayable(const TestSet &t) {
  // Reading the JSON guarantees only the arrays' shapes and 16-bit numbers; the tighter limits are
  // checked here. The first problem found is returned, and an empty string means none.
  if (t.keySignature < -7 || t.keySignature > 7)
    return "keySignature must be within -7..7";
  if (t.playedExample < 0 || t.playedExample >= exampleCount)
    return "playedExample must be within 0..5";
  // Every slot is checked, including columns and voices beyond the counts chosen with --notes and
  // --voices.
  for (int e = 0; e < exampleCount; ++e)
    for (int i = 0; i < maxColumns; ++i)
      for (int v = 0; v < maxVoices; ++v) {
        if (t.exampleSteps[e][i][v] < lowestPlayableStep ||
            t.exampleSteps[e][i][v] > highestPlayableStep)
          return "exampleSteps must be within " + std::to_string(lowestPlayableStep) + ".." +
                 std::to_string(highestPlayableStep);
        if (t.exampleAccidentals[e][i][v] < 0 || t.exampleAccidentals[e][i][v] > 3)
          return "exampleAccidentals must be within 0..3";
      }
  return {};
}

// Prints each port write with the virtual time it happened at.
struct WritePrinter final : PortTrace {
  // Must be set before the first port write, since accessed uses it without a test.
  Clock *clock = nullptr;
  // Reads are ignored. The clock counts microseconds and the division drops the remainder, so a
  // write at 1999 is printed with t 1.
  void accessed(bool isWrite, std::uint16_t port, std::uint8_t value) override {
    if (isWrite)
      std::printf("{\"t\": %lld, \"port\": %u, \"value\": %u}\n",
                  static_cast<long long>(clock->timelineUs() / 1000), unsigned{port},
                  unsigned{value});
  }
};

// A level in decibels with two decimals, or null for the -infinity of silence.
std::string jsonLevel(double db) {
  // JSON has no way to write infinity, and printf would put "-inf" on the line.
  if (!std::isfinite(db))
    return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", db);
  return text;
}

} // namespace

bool parsePlayArgs(std::span<const std::string_view> args, PlayArgs &p, int &status) {
  SubcommandOptions options("play", "Plays playedExample of the test on standard input (as "
                                    "generate prints it) on the virtual clock and prints every "
                                    "port write.");
  options.integer("--mode", p.mode, "silent (0), speaker (1) or MIDI (2)", 0, 2, {},
                  Presence::required);
  // These are not part of a test's JSON, so a test made with other than the default values needs
  // the same ones given again.
  options.integer("--notes", testOptions.noteCount, "notes in an example", 2, 4);
  options.integer("--voices", testOptions.voiceCount, "voices", 1, 3);
  options.integer("--clef", testOptions.clef, "treble (0), alto (1) or bass (2)", 0, 2);
  // From 2 up, one beat (60000 / tempo ms) fits the 16 bits it is kept in.
  options.integer("--tempo", soundSettings.tempo, "beats a minute", 2, 32767);
  addTriple(options, "--volume", soundSettings.voiceVolume, "each voice's volume", 0, 127);
  addTriple(options, "--channel", soundSettings.voiceChannel, "each voice's MIDI channel", 0, 15);
  options.integer("--spread", soundSettings.chordSpread, "how far a chord's notes spread", 0, 100);
  options.text("--wav", p.wavPath,
               "also renders the playback into this WAV file and prints its levels", "FILE");
  return options.parse(args, status);
}

// Plays once, printing port writes as they happen while the sink records the events; the WAV file
// is then rendered from that recording, without playing again. The exit status is 2 for bad
// arguments or input and 1 when an output fails.
int playCommand(std::span<const std::string_view> args) {
  PlayArgs p;
  int status = 0;
  if (!parsePlayArgs(args, p, status))
    return status;

  std::string input, error;
  unsigned present = 0;
  if (!readInput(stdin, input, error) || !readTestSetJson(input, error, &present)) {
    std::fprintf(stderr, "aurelophon-tool: the test on standard input: %s\n", error.c_str());
    return 2;
  }
  // Covers the whole of testSet, including fields the text did not give. A value out of range is
  // reported ahead of a missing field.
  error = checkPlayable(testSet);
  // Without them the built-in empty test would be played and reported as a success. The
  // accidentals may be left out: then no note has one.
  if (error.empty())
    error = lackingTestSetFields(present, hasKeySignature | hasPlayedExample | hasExampleSteps);
  if (!error.empty()) {
    std::fprintf(stderr, "aurelophon-tool: the test on standard input: %s\n", error.c_str());
    return 2;
  }

  // The devices refer to the clock and the sink, so these are declared first and destroyed last.
  VirtualClock clock;
  RecordingSink sink;
  TimerSpeakerDevice speaker(clock, sink);
  Mpu401Device mpu(clock, sink, true);
  WritePrinter printer;
  printer.clock = &clock;
  programClock = &clock;
  // The speaker device answers at two separate places: the range from its counter port to its
  // control port, and the single system control port, given as both first and last.
  portBus.attach(TimerSpeakerDevice::counterPort, TimerSpeakerDevice::controlPort, speaker);
  portBus.attach(TimerSpeakerDevice::systemControlPort, TimerSpeakerDevice::systemControlPort,
                 speaker);
  portBus.attach(Mpu401Device::dataPort, Mpu401Device::statusPort, mpu);
  // The trace goes in before calibrateDelay, so port writes from there on are printed, not just
  // those of playExample.
  portBus.trace = &printer;
  calibrateDelay();
  buildPitchTable();

  // The options limit mode to 0..2 and require it, so its initial -1 never reaches this cast.
  const bool result = playExample(static_cast<OutputMode>(p.mode));
  std::printf("{\"result\": %s, \"t\": %lld}\n", result ? "true" : "false",
              static_cast<long long>(clock.nowUs / 1000));
  // The bus and programClock refer to locals of this function, so they are released before any of
  // the returns below.
  portBus.detachAll();
  programClock = nullptr;
  // The printed writes must have gone out before rendering starts; if they cannot, no WAV file is
  // made.
  if (const int failed = finishOutput(stdout, "standard output"))
    return failed;

  if (!p.wavPath.empty()) {
    // A second after the last event lets the synthesiser's notes ring out.
    RenderLevels levels;
    // The length is in microseconds: a playback that ends at 4,200,000 is rendered up to
    // 5,200,000.
    if (!renderEventsToWav(sink.events, clock.nowUs + 1'000'000, p.wavPath, error, &levels)) {
      std::fprintf(stderr, "aurelophon-tool: %s\n", error.c_str());
      return 1;
    }
    std::printf("{\"peakDbfs\": %s, \"loudnessLufs\": %s, \"limiterDb\": %.2f}\n",
                jsonLevel(levels.peakDbfs).c_str(), jsonLevel(levels.loudnessLufs).c_str(),
                levels.limiterDb);
    // The levels were printed after the earlier flush, so the output is finished again and its
    // result becomes the exit status.
    return finishOutput(stdout, "standard output");
  }
  return 0;
}
