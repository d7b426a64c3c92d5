// aurelophon-tool play: plays a test's example on the virtual clock and prints every port
// write, optionally rendering the same playback into a WAV file.
#include "generation/test_data.h"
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
#include "tools/args.h"
#include "tools/commands.h"
#include "tools/test_set_json.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

namespace {

constexpr const char *playUsage =
    "usage: aurelophon-tool play --mode 0|1|2 [--notes 2|3|4] [--voices 1|2|3] [--clef 0|1|2]\n"
    "                            [--tempo 2..32767] [--volume V1,V2,V3] [--channel C1,C2,C3]\n"
    "                            [--spread 0..100] [--wav FILE]  < test.json\n"
    "  Plays playedExample of the test that `generate` printed, reading it from standard\n"
    "  input: silent (0), speaker (1) or MIDI (2). Volumes 0..127, channels 0..15.\n";

// Three comma-separated integers within lo..hi.
bool parseTriple(std::string_view text, long lo, long hi, std::int16_t (&out)[maxVoices]) {
  for (int v = 0; v < maxVoices; ++v) {
    const std::size_t comma = text.find(',');
    const bool last = v == maxVoices - 1;
    if (last != (comma == std::string_view::npos))
      return false;
    long value = 0;
    if (!parseInteger(text.substr(0, comma), lo, hi, value))
      return false;
    out[v] = static_cast<std::int16_t>(value);
    text = last ? std::string_view() : text.substr(comma + 1);
  }
  return true;
}

// The values that playback relies on, as the generator makes them.
std::string checkPlayable(const TestSet &t) {
  if (t.keySignature < -7 || t.keySignature > 7)
    return "keySignature must be within -7..7";
  if (t.playedExample < 0 || t.playedExample >= exampleCount)
    return "playedExample must be within 0..5";
  for (int e = 0; e < exampleCount; ++e)
    for (int i = 0; i < maxColumns; ++i)
      for (int v = 0; v < maxVoices; ++v) {
        if (t.exampleSteps[e][i][v] < -13 || t.exampleSteps[e][i][v] > 19)
          return "exampleSteps must be within -13..19";
        if (t.exampleAccidentals[e][i][v] < 0 || t.exampleAccidentals[e][i][v] > 3)
          return "exampleAccidentals must be within 0..3";
      }
  return {};
}

// Prints each port write with the virtual time it happened at.
struct WritePrinter final : PortTrace {
  Clock *clock = nullptr;
  void accessed(bool isWrite, std::uint16_t port, std::uint8_t value) override {
    if (isWrite)
      std::printf("{\"t\": %lld, \"port\": %u, \"value\": %u}\n",
                  static_cast<long long>(clock->timelineUs() / 1000), unsigned{port},
                  unsigned{value});
  }
};

} // namespace

int playCommand(std::span<const std::string_view> args) {
  long mode = -1;
  std::string wavPath;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view flag = args[i];
    if (i + 1 >= args.size())
      return usageError(playUsage, "missing value after " + std::string(flag));
    const std::string_view value = args[++i];
    const std::string problem =
        "invalid value for " + std::string(flag) + ": " + std::string(value);
    long number = 0;
    if (flag == "--mode") {
      if (!parseInteger(value, 0, 2, mode))
        return usageError(playUsage, problem);
    } else if (flag == "--notes" || flag == "--voices" || flag == "--clef") {
      const long lo = flag == "--clef" ? 0 : flag == "--voices" ? 1 : 2;
      const long hi = flag == "--notes" ? 4 : flag == "--voices" ? 3 : 2;
      if (!parseInteger(value, lo, hi, number))
        return usageError(playUsage, problem);
      std::int16_t &field = flag == "--notes"    ? testOptions.noteCount
                            : flag == "--voices" ? testOptions.voiceCount
                                                 : testOptions.clef;
      field = static_cast<std::int16_t>(number);
    } else if (flag == "--tempo") {
      // From 2 up, one beat (60000 / tempo ms) fits the 16 bits it is kept in.
      if (!parseInteger(value, 2, 32767, number))
        return usageError(playUsage, problem);
      soundSettings.tempo = static_cast<std::int16_t>(number);
    } else if (flag == "--spread") {
      if (!parseInteger(value, 0, 100, number))
        return usageError(playUsage, problem);
      soundSettings.chordSpread = static_cast<std::int16_t>(number);
    } else if (flag == "--volume") {
      if (!parseTriple(value, 0, 127, soundSettings.voiceVolume))
        return usageError(playUsage, problem);
    } else if (flag == "--channel") {
      if (!parseTriple(value, 0, 15, soundSettings.voiceChannel))
        return usageError(playUsage, problem);
    } else if (flag == "--wav") {
      wavPath = value;
    } else {
      return usageError(playUsage, "unknown option " + std::string(flag));
    }
  }
  if (mode < 0)
    return usageError(playUsage, "--mode is required");

  const std::string input{std::istreambuf_iterator<char>(std::cin),
                          std::istreambuf_iterator<char>()};
  std::string error;
  if (!readTestSetJson(input, error))
    return usageError(playUsage, "standard input is not a test as generate prints it: " + error);
  error = checkPlayable(testSet);
  if (!error.empty())
    return usageError(playUsage, "standard input: " + error);

  VirtualClock clock;
  RecordingSink sink;
  TimerSpeakerDevice speaker(clock, sink);
  Mpu401Device mpu(clock, sink, true);
  WritePrinter printer;
  printer.clock = &clock;
  programClock = &clock;
  portBus.attach(TimerSpeakerDevice::counterPort, TimerSpeakerDevice::controlPort, speaker);
  portBus.attach(TimerSpeakerDevice::systemControlPort, TimerSpeakerDevice::systemControlPort,
                 speaker);
  portBus.attach(Mpu401Device::dataPort, Mpu401Device::statusPort, mpu);
  portBus.trace = &printer;
  calibrateDelay();
  buildPitchTable();

  const bool result = playExample(static_cast<OutputMode>(mode));
  std::printf("{\"result\": %s, \"t\": %lld}\n", result ? "true" : "false",
              static_cast<long long>(clock.nowUs / 1000));
  std::fflush(stdout);
  portBus.detachAll();
  programClock = nullptr;

  if (!wavPath.empty()) {
    // A second after the last event lets the synthesiser's notes ring out.
    if (!renderEventsToWav(sink.events, clock.nowUs + 1'000'000, wavPath, error)) {
      std::fprintf(stderr, "aurelophon-tool: cannot write %s: %s\n", wavPath.c_str(),
                   error.c_str());
      return 1;
    }
  }
  return 0;
}
