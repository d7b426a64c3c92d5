// The real path as a desktop hears it: a PulseAudio server of the test's own with a null
// sink, the program's playback on the real clock into the audio engine over SDL2's
// pulseaudio driver, and the sink's monitor recorded with parec. The recording must hold
// the right pitches one beat apart, from a stream that reopens after a pause as from one
// that runs.
#include "platform/audio/audio_engine.h"
#include "platform/audio/gm_synth.h"
#include "platform/audio/offline_render.h"
#include "platform/clock/real_clock.h"
#include "platform/ports/recording_sink.h"
#include "tests/platform/audio/playback_events.h"
#include "tests/platform/audio/scoped_env.h"
#include "tests/platform/audio/signal_analysis.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr double rate = audioSampleRate;
// How far a beat may be heard from one beat after the one before it: a loaded machine's
// stream stalls for a few milliseconds now and then.
constexpr std::int64_t spacingToleranceMs = 20;

bool onPath(const std::string &program) {
  const char *path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
      return true;
    start = end + 1;
  }
  return false;
}

// A child process with its output sent to files; stopped by its own PID.
struct Child {
  pid_t pid = -1;
  bool start(const std::vector<std::string> &args, const fs::path &out, const fs::path &err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char *> argv;
    for (const std::string &a : args)
      argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
      pid = -1;
    return !failed;
  }
  void stop() {
    if (pid <= 0)
      return;
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 300 && waitpid(pid, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(10ms);
    if (waitpid(pid, &status, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    pid = -1;
  }
  ~Child() { stop(); }
};

// The longest run of samples in [from, to) that are all near silence.
std::int64_t longestQuietRun(const std::vector<float> &samples, std::int64_t from,
                             std::int64_t to) {
  std::int64_t longest = 0;
  std::int64_t run = 0;
  for (std::int64_t i = std::max<std::int64_t>(from, 0);
       i < std::min<std::int64_t>(to, static_cast<std::int64_t>(samples.size())); ++i) {
    run = std::fabs(samples[static_cast<std::size_t>(i)]) < 1e-4f ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

std::vector<float> readFloats(const fs::path &path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

TEST(EndToEnd, PulseAudioHearsBothModesInTimeAndInTune) {
  if (!onPath("pulseaudio") || !onPath("parec"))
    GTEST_SKIP() << "pulseaudio or parec is not installed";
  const bool haveFont = !soundFontCandidates().empty();

  char pattern[] = "/tmp/aurelophon-pulse-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  fs::create_directories(dir / "home");
  const std::string socket = (dir / "native").string();
  ScopedEnv home("HOME", (dir / "home").string());
  ScopedEnv runtime("XDG_RUNTIME_DIR", dir.string());
  ScopedEnv runtimePath("PULSE_RUNTIME_PATH", (dir / "pulse").string());
  ScopedEnv server("PULSE_SERVER", "unix:" + socket);
  ScopedEnv driver("SDL_AUDIODRIVER", "pulseaudio");
  // Kept away from a desktop's session bus and display, where the desktop's own sound
  // server holds the names that a second server would ask for.
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
  ScopedEnv display("DISPLAY", nullptr);

  Child pulse;
  ASSERT_TRUE(
      pulse.start({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false",
                   "--disallow-module-loading", "-L", "module-null-sink sink_name=null", "-L",
                   "module-native-protocol-unix auth-anonymous=1 socket=" + socket},
                  dir / "pulse.out", dir / "pulse.err"));
  for (int i = 0; i < 500 && !fs::exists(socket); ++i)
    std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(fs::exists(socket)) << "the PulseAudio server did not come up";

  Child recorder;
  ASSERT_TRUE(recorder.start({"parec", "--device=null.monitor", "--rate=64000", "--channels=1",
                              "--format=float32le", "--raw", "--latency-msec=100"},
                             dir / "recording.raw", dir / "parec.err"));

  TeeSink sink(startAudio());
  AudioEngine &engine = startAudio();
  ASSERT_TRUE(engine.waitForDevice());
  EXPECT_EQ(engine.waitForSynth(), haveFont);
  // The stream runs, and closes after its silence: the first playback opens it again, the
  // second finds it open.
  for (int i = 0; i < 1000 && engine.deviceOpen(); ++i)
    std::this_thread::sleep_for(10ms);
  ASSERT_GT(engine.renderedFrames(), 0) << "the stream never ran";
  ASSERT_FALSE(engine.deviceOpen()) << "the stream stayed open through its silence";

  // B4 and E5 in turn, at tempo 184: four speaker tones, then four MIDI notes.
  RealClock clock;
  setOneVoiceExample({3, 0, 3, 0}, 184);
  EXPECT_TRUE(playInto(1, clock, sink));
  std::this_thread::sleep_for(500ms);
  const std::size_t midiFirst = sink.events.size();
  if (haveFont) {
    EXPECT_TRUE(playInto(2, clock, sink));
  }
  std::this_thread::sleep_for(1000ms);
  stopAudio();
  std::this_thread::sleep_for(100ms);
  recorder.stop();
  pulse.stop();

  const auto recording = readFloats(dir / "recording.raw");
  fs::remove_all(dir);
  ASSERT_GT(recording.size(), static_cast<std::size_t>(3 * rate));

  // The same events rendered offline give every beat's exact frame; each beat of the
  // recording must sit at the same lag behind it.
  std::vector<SoundEvent> events = sink.events;
  const std::int64_t origin = events.front().timeUs;
  for (SoundEvent &event : events)
    event.timeUs -= origin;
  const auto reference = monoMix(renderEvents(events, events.back().timeUs + 500'000));
  const std::int64_t heardAt = firstSound(recording, 1e-3f);
  const std::int64_t renderedAt = firstSound(reference, 1e-3f);
  ASSERT_GE(heardAt, 0) << "nothing was recorded";
  const std::int64_t coarse = heardAt - renderedAt;
  const std::int64_t beatFrames = 326 * audioSampleRate / 1000;

  struct Beat {
    std::int64_t frame; // in the reference
    double hz;
  };
  std::vector<Beat> beats;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const SoundEvent &e = events[i];
    const std::int64_t frame = e.timeUs * audioSampleRate / 1'000'000;
    if (e.kind == SoundEvent::speakerOn)
      beats.push_back({frame, 1193280.0 / e.divisor});
    if (i >= midiFirst && e.kind == SoundEvent::midiByte && (e.byte & 0xF0) == 0x90)
      beats.push_back({frame, 440.0 * std::pow(2.0, (events[i + 1].byte - 69) / 12.0)});
  }
  ASSERT_EQ(beats.size(), haveFont ? 8u : 4u);

  // The first beat is lined up from where the sound starts; each later one is sought a
  // quarter beat around where the one before it was heard. On a loaded machine the map from
  // the timeline to frames may move (a callback that comes early or a stalled stream shifts
  // every later event alike), so within a playback a beat must be heard one beat after the
  // one before it within spacingToleranceMs; between playbacks the map may move freely. The
  // exact spacing to the frame is the offline render's, checked by the render tests.
  const std::int64_t spacingToleranceFrames = audioSampleRate * spacingToleranceMs / 1000;
  std::int64_t previousLag = coarse;
  for (std::size_t b = 0; b < beats.size(); ++b) {
    SCOPED_TRACE(testing::Message() << "beat " << b);
    const bool firstOfPlayback = b % 4 == 0;
    const std::int64_t from = beats[b].frame - (firstOfPlayback ? 0 : beatFrames / 8);
    const std::int64_t lag = bestLag(recording, reference, from, beatFrames / 2, previousLag,
                                     b == 0 ? audioSampleRate / 20 : beatFrames / 4);
    if (!firstOfPlayback) {
      EXPECT_EQ(beats[b].frame - beats[b - 1].frame, beatFrames);
      const double offMs = static_cast<double>(lag - previousLag) * 1000.0 / rate;
      EXPECT_LE(std::abs(lag - previousLag), spacingToleranceFrames)
          << "off the beat by " << offMs << " ms";
    }
    previousLag = lag;
    // Frames the stream lost (an underrun) show as a hole in a sounding tone.
    const std::int64_t holeFrames =
        longestQuietRun(recording, beats[b].frame + lag + beatFrames / 16,
                        beats[b].frame + lag + beatFrames * 7 / 8);
    EXPECT_LT(holeFrames, audioSampleRate / 2000) << "a hole of " << holeFrames << " frames";
    const auto middle = static_cast<std::size_t>(beats[b].frame + lag + beatFrames / 4);
    const double hz = spectralPeakHz(recording, middle, static_cast<std::size_t>(beatFrames / 2),
                                     rate, beats[b].hz * 0.95, beats[b].hz * 1.05);
    EXPECT_NEAR(hz, beats[b].hz, beats[b].hz * 0.005) << "out of tune";
  }
}

} // namespace
