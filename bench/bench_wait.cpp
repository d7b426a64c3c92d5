// The real clock's waits: how late they wake, and how much processor time waiting and
// playing cost. Playback runs on the real clock with the real port devices, so the stamps
// of its events are the ones the audio engine would render.
#include "generation/data_model.h"
#include "platform/clock/real_clock.h"
#include "platform/ports/mpu401_device.h"
#include "platform/ports/port_bus.h"
#include "platform/ports/recording_sink.h"
#include "platform/ports/timer_speaker.h"
#include "sound/delay_timer.h"
#include "sound/pitch_table.h"
#include "sound/playback.h"
#include "sound/sound_settings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

double processCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Each wait chained to the last, as playback chains them: overshoot is the wake-up time
// minus the deadline. cpu_percent is processor time over wall time, of one core.
void waitAccuracy(benchmark::State &state) {
  const auto ms = static_cast<std::int32_t>(state.range(0));
  RealClock clock;
  double sum = 0;
  double worst = 0;
  std::int64_t count = 0;
  const double cpuStart = processCpuUs();
  const std::int64_t wallStart = steadyNowUs();
  clock.timelineUs();
  for (auto _ : state) {
    clock.waitMs(ms);
    const auto late = static_cast<double>(steadyNowUs() - clock.timelineUs());
    sum += late;
    worst = std::max(worst, late);
    ++count;
  }
  const auto wall = static_cast<double>(steadyNowUs() - wallStart);
  state.counters["mean_overshoot_us"] = sum / static_cast<double>(count);
  state.counters["worst_overshoot_us"] = worst;
  state.counters["cpu_percent"] = 100.0 * (processCpuUs() - cpuStart) / wall;
}
BENCHMARK(waitAccuracy)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(waitAccuracy)->Arg(10)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(waitAccuracy)->Arg(250)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(waitAccuracy)->Arg(652)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(waitAccuracy)->Arg(1304)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sixteen beats at tempo 184 (four tests of four columns), played through the port
// devices on the real clock. beat_error_us is the worst distance of a note-on stamp from
// its place on the 326 ms grid; cpu_percent is the logic thread's share of one core.
void playback(benchmark::State &state) {
  const auto mode = static_cast<OutputMode>(state.range(0));
  RealClock clock;
  RecordingSink sink;
  TimerSpeakerDevice speaker(clock, sink);
  Mpu401Device mpu(clock, sink, true);
  programClock = &clock;
  portBus.detachAll();
  portBus.attach(0x42, 0x43, speaker);
  portBus.attach(0x61, 0x61, speaker);
  portBus.attach(0x330, 0x331, mpu);
  calibrateDelay();
  buildPitchTable();
  soundSettings.tempo = 184;
  testOptions.noteCount = 4;
  testOptions.voiceCount = 1;
  testSet.playedExample = 0;
  for (int i = 0; i < 4; ++i)
    testSet.exampleSteps[0][i][0] = static_cast<StaffStep>(7 - i);

  double worstBeatError = 0;
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    sink.events.clear();
    const double cpuStart = processCpuUs();
    const std::int64_t wallStart = steadyNowUs();
    for (int test = 0; test < 4; ++test)
      playExample(mode);
    cpu += processCpuUs() - cpuStart;
    wall += static_cast<double>(steadyNowUs() - wallStart);
    std::int64_t first = -1;
    int beat = 0;
    for (const SoundEvent &e : sink.events) {
      const bool onset = e.kind == SoundEvent::speakerOn ||
                         (e.kind == SoundEvent::midiByte && (e.byte & 0xF0) == 0x90);
      if (!onset)
        continue;
      if (first < 0)
        first = e.timeUs;
      const auto error = std::abs(static_cast<double>(e.timeUs - first - beat * 326'000));
      worstBeatError = std::max(worstBeatError, error);
      ++beat;
    }
  }
  state.counters["beat_error_us"] = worstBeatError;
  state.counters["cpu_percent"] = 100.0 * cpu / wall;
  portBus.detachAll();
  programClock = nullptr;
}
BENCHMARK(playback)
    ->ArgName("mode")
    ->Arg(outputSpeaker)
    ->Arg(outputMidi)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
