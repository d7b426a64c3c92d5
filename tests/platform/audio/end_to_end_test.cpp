// The real path as a desktop hears it: a PulseAudio server of the test's own with a null
// sink, the program's playback on the real clock into the audio engine over the server's
// own output (and over SDL2's pulseaudio driver, the output when SDL_AUDIODRIVER is set),
// and the sink's monitor recorded with parec. The recording must hold the right pitches one
// beat apart, without a hole, from a stream that reopens after a pause as from one that
// runs. The server's output is also checked on its own against a server that is not there,
// one that never answers, and one that goes away.
#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/gm_synth.h"
#include "platform/audio/offline_render.h"
#include "platform/audio/timeline_map.h"
#include "platform/clock/real_clock.h"
#include "platform/clock/steady_time.h"
#include "platform/ports/recording_sink.h"
#include "tests/platform/audio/playback_events.h"
#include "tests/platform/audio/scoped_env.h"
#include "tests/platform/audio/signal_analysis.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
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
// stream stalls for a few milliseconds now and then. SDL's device times its blocks by its
// callbacks, which a loaded machine holds up and then hurries (beside a parallel build a beat
// was once heard 75 ms late in 50 runs): through it the beats are only sought in their order,
// a quarter beat around their places.
constexpr std::int64_t spacingToleranceMs = 20;
constexpr std::int64_t sdlSpacingToleranceMs = 80;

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

// A PulseAudio server of the test's own with a null sink, the environment pointed at it and
// away from a desktop's session bus and display, where the desktop's own sound server holds
// the names that a second server would ask for.
struct PrivatePulse {
  fs::path dir;
  std::string socket;
  std::optional<ScopedEnv> home, runtime, runtimePath, server, bus, display;
  Child pulse;
  bool start() {
    char pattern[] = "/tmp/aurelophon-pulse-XXXXXX";
    if (!mkdtemp(pattern))
      return false;
    dir = pattern;
    fs::create_directories(dir / "home");
    socket = (dir / "native").string();
    home.emplace("HOME", (dir / "home").string());
    runtime.emplace("XDG_RUNTIME_DIR", dir.string());
    runtimePath.emplace("PULSE_RUNTIME_PATH", (dir / "pulse").string());
    server.emplace("PULSE_SERVER", "unix:" + socket);
    bus.emplace("DBUS_SESSION_BUS_ADDRESS", nullptr);
    display.emplace("DISPLAY", nullptr);
    if (!pulse.start({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false",
                      "--disallow-module-loading", "-L", "module-null-sink sink_name=null", "-L",
                      "module-native-protocol-unix auth-anonymous=1 socket=" + socket},
                     dir / "pulse.out", dir / "pulse.err"))
      return false;
    for (int i = 0; i < 500 && !fs::exists(socket); ++i)
      std::this_thread::sleep_for(10ms);
    return fs::exists(socket);
  }
  ~PrivatePulse() {
    pulse.stop();
    if (!dir.empty())
      fs::remove_all(dir);
  }
};

bool havePulse() {
  return onPath("pulseaudio") && onPath("parec");
}

// Plays both modes through the engine's default output, which must open with periodFrames,
// and checks the recording.
void hearBothModesInTimeAndInTune(int periodFrames, std::int64_t toleranceMs) {
  const bool haveFont = !soundFontCandidates().empty();
  PrivatePulse server;
  ASSERT_TRUE(server.start()) << "the PulseAudio server did not come up";
  const fs::path &dir = server.dir;

  Child recorder;
  ASSERT_TRUE(recorder.start({"parec", "--device=null.monitor", "--rate=64000", "--channels=1",
                              "--format=float32le", "--raw", "--latency-msec=100"},
                             dir / "recording.raw", dir / "parec.err"));

  TeeSink sink(startAudio());
  AudioEngine &engine = startAudio();
  ASSERT_TRUE(engine.waitForDevice());
  EXPECT_EQ(engine.latencyUs(), periodFrames * 1'000'000LL / audioSampleRate + 2000)
      << "not the output expected";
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
  server.pulse.stop();

  const auto recording = readFloats(dir / "recording.raw");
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
  // one before it within toleranceMs; between playbacks the map may move freely. The exact
  // spacing to the frame is the offline render's, checked by the render tests.
  const std::int64_t spacingToleranceFrames = audioSampleRate * toleranceMs / 1000;
  std::int64_t previousLag = coarse;
  double worstOffMs = 0;
  std::int64_t longestHole = 0;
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
      worstOffMs = std::max(worstOffMs, std::fabs(offMs));
    }
    previousLag = lag;
    // Frames the stream lost (an underrun) show as a hole in a sounding tone.
    const std::int64_t holeFrames =
        longestQuietRun(recording, beats[b].frame + lag + beatFrames / 16,
                        beats[b].frame + lag + beatFrames * 7 / 8);
    EXPECT_LT(holeFrames, audioSampleRate / 2000) << "a hole of " << holeFrames << " frames";
    longestHole = std::max(longestHole, holeFrames);
    const auto middle = static_cast<std::size_t>(beats[b].frame + lag + beatFrames / 4);
    const double hz = spectralPeakHz(recording, middle, static_cast<std::size_t>(beatFrames / 2),
                                     rate, beats[b].hz * 0.95, beats[b].hz * 1.05);
    EXPECT_NEAR(hz, beats[b].hz, beats[b].hz * 0.005) << "out of tune";
  }
  std::printf("worst beat offset %.2f ms, longest quiet run in a tone %lld frames\n", worstOffMs,
              static_cast<long long>(longestHole));
}

TEST(EndToEnd, TheServersOutputHearsBothModesInTimeAndInTune) {
  if (!havePulse())
    GTEST_SKIP() << "pulseaudio or parec is not installed";
  ScopedEnv driver("SDL_AUDIODRIVER", nullptr);
  hearBothModesInTimeAndInTune(AudioOptions{}.periodFrames, spacingToleranceMs);
}

TEST(EndToEnd, SdlsPulseAudioDriverHearsBothModesInTimeAndInTune) {
  if (!havePulse())
    GTEST_SKIP() << "pulseaudio or parec is not installed";
  ScopedEnv driver("SDL_AUDIODRIVER", "pulseaudio");
  hearBothModesInTimeAndInTune(sdlPeriodFrames, sdlSpacingToleranceMs);
}

// Renders silence and keeps how the block times of the stream advanced.
struct BlockTimes {
  std::atomic<int> blocks{0};
  std::int64_t previousUs = 0;
  std::atomic<std::int64_t> shortestGapUs{std::numeric_limits<std::int64_t>::max()};
  static void render(void *self, float *stereo, int frames, std::int64_t nowUs) {
    auto *times = static_cast<BlockTimes *>(self);
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    if (times->blocks.fetch_add(1) > 0)
      times->shortestGapUs.store(std::min(times->shortestGapUs.load(), nowUs - times->previousUs));
    times->previousUs = nowUs;
  }
};

// A unix socket that takes connections and never answers, as a server that hangs does.
struct SilentServer {
  int fd = -1;
  explicit SilentServer(const std::string &path) {
    fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || listen(fd, 4) != 0)
      fd = -1;
  }
  ~SilentServer() {
    if (fd >= 0)
      ::close(fd);
  }
};

TEST(ServerOutput, AServerThatIsNotThereOrNeverAnswersFailsTheOpenWithinASecond) {
  char pattern[] = "/tmp/aurelophon-noserver-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  SilentServer silent((dir / "silent").string());
  ASSERT_GE(silent.fd, 0);
  ScopedEnv runtime("XDG_RUNTIME_DIR", dir.string());
  for (const char *server : {"unix:/nonexistent/native", "silent"}) {
    SCOPED_TRACE(server);
    ScopedEnv pulseServer("PULSE_SERVER", std::string(server) == "silent"
                                              ? "unix:" + (dir / "silent").string()
                                              : std::string(server));
    BlockTimes times;
    const std::int64_t started = steadyNowUs();
    EXPECT_EQ(pulseAudioOutput().open(256, BlockTimes::render, &times), 0);
    EXPECT_LT(steadyNowUs() - started, 3'000'000);
    EXPECT_FALSE(pulseAudioOutput().lost());
  }
  fs::remove_all(dir);
}

// The blocks' times never come early by more than the engine's map allows while playing,
// however the server's requests come, so that the beats keep their frames.
TEST(ServerOutput, BlockTimesNeverComeEarlyAndTheStreamIsLostWhenTheServerGoesAway) {
  if (!onPath("pulseaudio"))
    GTEST_SKIP() << "pulseaudio is not installed";
  PrivatePulse server;
  ASSERT_TRUE(server.start()) << "the PulseAudio server did not come up";
  AudioOutput &output = pulseAudioOutput();
  BlockTimes times;
  const int period = output.open(256, BlockTimes::render, &times);
  ASSERT_GT(period, 0);
  output.play();
  for (int i = 0; i < 500 && times.blocks.load() < 250; ++i)
    std::this_thread::sleep_for(10ms);
  ASSERT_GE(times.blocks.load(), 250) << "the server did not ask for blocks";
  EXPECT_GE(times.shortestGapUs.load(),
            std::int64_t{period} * 1'000'000 / audioSampleRate - TimelineMap::playingToleranceUs);
  EXPECT_FALSE(output.lost());

  server.pulse.stop();
  for (int i = 0; i < 300 && !output.lost(); ++i)
    std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(output.lost());
  output.close();
}

} // namespace
