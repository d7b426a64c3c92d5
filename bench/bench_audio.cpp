// The real-time audio path without a sound card: a thread plays the device's part, calling
// the engine's callback every period (256 frames, the default) on the steady clock, as a
// device's own clock would; the program's playback runs on the real clock and posts into the
// engine.
//   noteOnToSound: from a note-on's stamp to the frame where it is first rendered: the fixed
//     latency (one period and a margin), plus the synthesiser's block and attack; at the
//     default period and at SDL's. A sound server plays the frame its buffer's length later.
//   onsetSpacing: 16 beats at tempo 184 (326 ms), each beat's start found in the captured
//     device output by lining it up against the offline render of the same events.
//   renderPeriod: processor time of one callback with a three-voice chord sounding.
//   loadSoundFont: load time and resident memory of each SoundFont found, as the engine
//     loads it (samples read as presets are selected); memory is clean when each runs alone
//     (--benchmark_filter=loadSoundFont/0).
//   percussionLoad: the drum kit read on a thread of its own while a piano note renders,
//     period after period, on another: the longest period's render meanwhile against the
//     median one and against the read itself, by which a program change on the rendering
//     thread would have held that period up.
#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/gm_synth.h"
#include "platform/audio/offline_render.h"
#include "platform/clock/real_clock.h"
#include "platform/clock/steady_time.h"
#include "platform/ports/recording_sink.h"
#include "tests/platform/audio/playback_events.h"
#include "tests/platform/audio/signal_analysis.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The period a real device is opened with.
constexpr int period = AudioOptions{}.periodFrames;
constexpr std::int64_t periodUs = std::int64_t{period} * 1'000'000 / audioSampleRate;

// Calls renderPeriod at every period's deadline and keeps what it renders, with the time
// each block started.
class DeviceThread {
public:
  explicit DeviceThread(AudioEngine &e, int framesPerPeriod = period)
      : engine(e), frames(framesPerPeriod),
        framesUs(std::int64_t{framesPerPeriod} * 1'000'000 / audioSampleRate),
        thread([this] { run(); }) {}
  ~DeviceThread() {
    running = false;
    thread.join();
  }
  // The steady time of the first frame at or after fromUs louder than threshold, and than
  // four times what still rang in the 5 ms before it (the last note's tail); -1 if none has
  // been rendered yet.
  std::int64_t firstSoundAfter(std::int64_t fromUs, float threshold) {
    std::lock_guard lock(mutex);
    for (std::size_t b = 0; b < blockStartUs.size(); ++b)
      for (int i = 0; i < frames; ++i) {
        const std::int64_t at = blockStartUs[b] + std::int64_t{i} * 1'000'000 / audioSampleRate;
        if (at >= fromUs - 5000 && at < fromUs)
          threshold = std::max(threshold, 4 * std::fabs(output[(b * frames + i) * 2]));
      }
    for (std::size_t b = 0; b < blockStartUs.size(); ++b) {
      if (blockStartUs[b] + framesUs <= fromUs)
        continue;
      for (int i = 0; i < frames; ++i)
        if (std::fabs(output[(b * frames + i) * 2]) > threshold)
          return blockStartUs[b] + std::int64_t{i} * 1'000'000 / audioSampleRate;
    }
    return -1;
  }
  std::vector<float> leftOutput() {
    std::lock_guard lock(mutex);
    return leftChannel(output);
  }
  void clear() {
    std::lock_guard lock(mutex);
    output.clear();
    blockStartUs.clear();
  }

private:
  void run() {
    std::vector<float> block(2 * frames);
    std::int64_t deadline = steadyNowUs();
    while (running) {
      sleepUntilUs(deadline);
      const std::int64_t now = steadyNowUs();
      engine.renderPeriod(block.data(), frames, now);
      {
        std::lock_guard lock(mutex);
        output.insert(output.end(), block.begin(), block.end());
        blockStartUs.push_back(now);
      }
      deadline += framesUs;
    }
  }
  AudioEngine &engine;
  int frames;
  std::int64_t framesUs;
  std::atomic<bool> running{true};
  std::mutex mutex;
  std::vector<float> output;
  std::vector<std::int64_t> blockStartUs;
  std::thread thread;
};

void postMidi(AudioEngine &engine, std::int64_t stamp, std::initializer_list<int> bytes) {
  for (int byte : bytes)
    engine.post({stamp, SoundEvent::midiByte, static_cast<std::uint8_t>(byte), 0});
}

void noteOnToSound(benchmark::State &state) {
  const bool speaker = state.range(0) == 1;
  const auto frames = static_cast<int>(state.range(1));
  AudioEngine engine;
  engine.start(
      {.openDevice = false, .loadSynth = !speaker, .openSequencer = false, .periodFrames = frames});
  if (!speaker && !engine.waitForSynth()) {
    state.SkipWithError("no SoundFont");
    return;
  }
  DeviceThread device(engine, frames);
  double sum = 0;
  double worst = 0;
  std::int64_t count = 0;
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::microseconds(5000 + count * 731 % 8000));
    const std::int64_t stamp = steadyNowUs();
    if (speaker)
      engine.post({stamp, SoundEvent::speakerOn, 0, 2712});
    else
      postMidi(engine, stamp, {0x90, 69, 80});
    std::int64_t heard = -1;
    while ((heard = device.firstSoundAfter(stamp, 1e-3f)) < 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto latencyUs = static_cast<double>(heard - stamp);
    sum += latencyUs;
    worst = std::max(worst, latencyUs);
    ++count;
    if (speaker)
      engine.post({steadyNowUs(), SoundEvent::speakerOff, 0, 0});
    else
      postMidi(engine, steadyNowUs(), {0x80, 69, 0});
    device.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  state.counters["mean_ms"] = sum / static_cast<double>(count) / 1000;
  state.counters["worst_ms"] = worst / 1000;
  state.counters["latency_ms"] = static_cast<double>(engine.latencyUs()) / 1000;
}
// Modes 1 (speaker) and 2 (MIDI), at the default period and at SDL's.
BENCHMARK(noteOnToSound)
    ->ArgsProduct({{1, 2}, {period, sdlPeriodFrames}})
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond);

void onsetSpacing(benchmark::State &state) {
  const auto mode = static_cast<OutputMode>(state.range(0));
  AudioEngine engine;
  engine.start({.openDevice = false, .loadSynth = mode == 2, .openSequencer = false});
  if (mode == 2 && !engine.waitForSynth()) {
    state.SkipWithError("no SoundFont");
    return;
  }
  DeviceThread device(engine);
  constexpr std::int64_t beatMs = 326;
  constexpr std::int64_t beatFrames = beatMs * audioSampleRate / 1000;
  double worstErrorUs = 0;
  for (auto _ : state) {
    // The last round's notes ring out before the capture starts afresh.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    device.clear();
    TeeSink sink(engine);
    RealClock clock;
    // B4, E5, G5, C5: four columns, four times over, back to back on one timeline.
    setOneVoiceExample({3, 0, -2, 2}, 184);
    for (int round = 0; round < 4; ++round)
      playInto(mode, clock, sink);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    state.PauseTiming();
    const auto captured = device.leftOutput();
    std::vector<SoundEvent> events = sink.events;
    const std::int64_t origin = events.front().timeUs;
    std::vector<std::int64_t> onsetUs;
    for (SoundEvent &event : events) {
      event.timeUs -= origin;
      if (event.kind == SoundEvent::speakerOn ||
          (event.kind == SoundEvent::midiByte && (event.byte & 0xF0) == 0x90))
        onsetUs.push_back(event.timeUs);
    }
    const auto reference = leftChannel(renderEvents(events, events.back().timeUs + 300'000));
    const std::int64_t coarse = firstSound(captured, 1e-4f) - firstSound(reference, 1e-4f);
    // The first beat sets the lag of the capture behind the reference, whose beats are
    // exactly where their stamps say; every later beat's lag adds to its stamp's spacing.
    std::int64_t firstLag = 0;
    std::int64_t previous = 0;
    for (std::size_t b = 0; b < onsetUs.size(); ++b) {
      const std::int64_t frame = onsetUs[b] * audioSampleRate / 1'000'000;
      const std::int64_t lag =
          b == 0 ? bestLag(captured, reference, frame, beatFrames / 2, coarse, audioSampleRate / 50)
                 : bestLag(captured, reference, frame - beatFrames / 8, beatFrames / 2, firstLag,
                           audioSampleRate / 200);
      if (b == 0)
        firstLag = lag;
      const std::int64_t heard = frame + lag;
      if (b > 0) {
        const double spacingUs = static_cast<double>(heard - previous) * 1e6 / audioSampleRate;
        worstErrorUs = std::max(worstErrorUs, std::fabs(spacingUs - beatMs * 1000.0));
      }
      previous = heard;
    }
    state.counters["beats"] = static_cast<double>(onsetUs.size());
    state.ResumeTiming();
  }
  state.counters["worst_spacing_error_ms"] = worstErrorUs / 1000;
  state.counters["late_events"] = static_cast<double>(engine.lateEvents());
}
BENCHMARK(onsetSpacing)->Arg(1)->Arg(2)->Iterations(2)->Unit(benchmark::kMillisecond);

void renderPeriod(benchmark::State &state) {
  AudioEngine engine;
  engine.start({.openDevice = false, .loadSynth = true, .openSequencer = false});
  if (!engine.waitForSynth()) {
    state.SkipWithError("no SoundFont");
    return;
  }
  std::vector<float> block(2 * period);
  std::int64_t now = steadyNowUs();
  postMidi(engine, now - 20'000, {0x90, 60, 80, 0x90, 64, 80, 0x90, 67, 80});
  const std::int64_t started = steadyNowUs();
  for (auto _ : state) {
    engine.renderPeriod(block.data(), period, now);
    now += periodUs;
    benchmark::DoNotOptimize(block.data());
  }
  const auto spentUs = static_cast<double>(steadyNowUs() - started);
  state.counters["percent_of_a_core"] =
      100.0 * spentUs / (static_cast<double>(state.iterations()) * periodUs);
}
BENCHMARK(renderPeriod);

long residentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0)
      return std::atol(line.c_str() + 6);
  return 0;
}

void loadSoundFont(benchmark::State &state) {
  const auto fonts = soundFontCandidates();
  const auto index = static_cast<std::size_t>(state.range(0));
  if (index >= fonts.size()) {
    state.SkipWithError("no such SoundFont");
    return;
  }
  state.SetLabel(fonts[index]);
  long grownKb = 0;
  for (auto _ : state) {
    const long before = residentKb();
    std::string error;
    auto synth = GmSynth::load(fonts[index], audioSampleRate, error);
    if (!synth) {
      state.SkipWithError(error.c_str());
      return;
    }
    grownKb = std::max(grownKb, residentKb() - before);
  }
  state.counters["resident_mb"] = static_cast<double>(grownKb) / 1024;
}
BENCHMARK(loadSoundFont)->DenseRange(0, 1)->Iterations(3)->Unit(benchmark::kMillisecond);

void percussionLoad(benchmark::State &state) {
  const auto fonts = soundFontCandidates();
  if (fonts.empty()) {
    state.SkipWithError("no SoundFont");
    return;
  }
  std::vector<float> block(2 * period);
  std::vector<double> renderUs;
  double longestUs = 0.0;
  double readUs = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string error;
    auto synth = GmSynth::load(fonts.front(), audioSampleRate, error);
    if (!synth) {
      state.SkipWithError(error.c_str());
      return;
    }
    synth->send({0x90, 60, 80});
    synth->render(block.data(), period);
    state.ResumeTiming();
    std::atomic<bool> done{false};
    std::thread loader([&] {
      const std::int64_t from = steadyNowUs();
      synth->loadPercussion();
      readUs = std::max(readUs, static_cast<double>(steadyNowUs() - from));
      done = true;
    });
    while (!done) {
      const std::int64_t from = steadyNowUs();
      synth->render(block.data(), period);
      const auto took = static_cast<double>(steadyNowUs() - from);
      renderUs.push_back(took);
      longestUs = std::max(longestUs, took);
      benchmark::DoNotOptimize(block.data());
    }
    loader.join();
  }
  std::sort(renderUs.begin(), renderUs.end());
  state.counters["median_render_us"] = renderUs.empty() ? 0.0 : renderUs[renderUs.size() / 2];
  state.counters["longest_render_us"] = longestUs;
  state.counters["kit_read_us"] = readUs;
}
BENCHMARK(percussionLoad)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
