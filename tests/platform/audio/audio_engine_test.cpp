// The real-time engine without a sound card: its timeline-to-frame map driven like a
// device, the dummy and missing audio drivers, and the absent ALSA sequencer.
#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/gm_synth.h"
#include "platform/audio/timeline_map.h"
#include "platform/midi/sequencer_out.h"
#include "tests/platform/audio/scoped_env.h"
#include "tests/platform/audio/signal_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int period = 512;
// Division truncates to whole microseconds, so k * periodUs can fall slightly short of the exact
// time of frame k * period.
constexpr std::int64_t periodUs = std::int64_t{period} * 1'000'000 / audioSampleRate;

// Looks only for the device node, not whether it can be opened. Expectations on midiAvailable()
// compare with it, so they hold on machines with and without a sequencer.
bool machineHasSequencer() {
  return std::filesystem::exists("/dev/snd/seq");
}

// The test plays the device: renderPeriod gets the listed callback times as its clock, so no real
// time has to pass. The index of the first nonzero frame then shows where the engine placed the
// event's stamp.
TEST(EngineTimeline, EventsSoundAtTheirStampPlusTheLatency) {
  constexpr std::int64_t t0 = 1'000'000'000;
  struct Post {
    int before;         // posted before this callback
    std::int64_t stamp; // after t0
  };
  struct Case {
    const char *what;
    std::vector<std::int64_t> callbacks; // the device's callbacks, after t0
    std::vector<Post> posts;             // speakerOn events; the first one is measured
    std::int64_t frame;                  // where the first one is heard
    std::int64_t late;
    std::int64_t moves;
  };
  auto frameAt = [](std::int64_t us) { return us * audioSampleRate / 1'000'000; };
  // With frame 0 mapped to t0, an event stamped 3000 is due 3000 + latency microseconds into the
  // output.
  const std::int64_t latency = periodUs + 2000;
  // While playing, a callback 1000 us early stays within the 2000 us that the latency has above a
  // period, and 3000 us early does not. When the map moves at callback 1, frame 512 takes that
  // callback's time: stamp 14000 after a callback at 7000 is heard at period + frameAt(7000 +
  // latency). The stalled case is the same sum from 208000. In the last case the due frame has
  // passed by callback 1, so the event lands on that block's first frame.
  const Case cases[] = {
      {"steady callbacks", {0, 8000, 16000, 24000}, {{1, 3000}}, frameAt(3000 + latency), 0, 0},
      {"a late callback keeps the map",
       {0, 8000 + 3000, 16000, 24000},
       {{1, 7500}},
       frameAt(7500 + latency),
       0,
       0},
      {"while idle, an early callback moves the map back",
       {0, 7000, 15000, 23000},
       {{2, 14000}},
       period + frameAt(14000 + latency - 7000),
       0,
       1},
      {"while playing, a slightly early callback keeps the map",
       {0, 8000, 16000 - 1000, 24000, 32000},
       {{1, 3000}, {3, 20000}},
       frameAt(3000 + latency),
       0,
       0},
      {"while playing, a callback early enough to make events late moves the map",
       {0, 8000, 16000 - 3000, 24000, 32000},
       {{1, 3000}, {3, 20000}},
       frameAt(3000 + latency),
       0,
       1},
      {"while playing, a device that runs slow keeps the map",
       {0, 8000, 22000, 36000, 50000, 64000},
       {{1, 3000}, {3, 20000}},
       frameAt(3000 + latency),
       0,
       0},
      {"a stalled device is mapped afresh",
       {0, 208000, 216000, 224000},
       {{2, 210000}},
       period + frameAt(210000 + latency - 208000),
       0,
       1},
      {"an event too late for its frame sounds at once",
       {0, 8000, 16000},
       {{1, -50000}},
       period,
       1,
       1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    AudioEngine engine;
    engine.start(
        {.openDevice = false, .loadSynth = false, .openSequencer = false, .periodFrames = period});
    // Fatal, because the frames in the table are computed from this latency.
    ASSERT_EQ(engine.latencyUs(), latency);
    // Two floats a frame, left and right interleaved, hence the offset 2 * period * k below.
    std::vector<float> out(2 * period * c.callbacks.size());
    for (std::size_t k = 0; k < c.callbacks.size(); ++k) {
      for (const Post &post : c.posts)
        if (post.before == static_cast<int>(k))
          engine.post({t0 + post.stamp, SoundEvent::speakerOn, 0, 2712});
      engine.renderPeriod(out.data() + 2 * period * k, period, t0 + c.callbacks[k]);
    }
    EXPECT_EQ(firstSound(leftChannel(out)), c.frame);
    EXPECT_EQ(engine.lateEvents(), c.late);
    EXPECT_EQ(engine.mapMoves(), c.moves);
    // Silent frames count as rendered too.
    EXPECT_EQ(engine.renderedFrames(), static_cast<std::int64_t>(period * c.callbacks.size()));
  }
}

TEST(EngineTimeline, EventsQueuedDuringAStallKeepTheirSpacing) {
  AudioEngine engine;
  engine.start(
      {.openDevice = false, .loadSynth = false, .openSequencer = false, .periodFrames = period});
  constexpr int blocks = 8;
  std::vector<float> out(2 * period * blocks);
  // Ties frame 0 to time 0, so the map exists before the stall begins.
  engine.renderPeriod(out.data(), period, 0);
  // A tone, a pause, a tone, all posted while the device is stalled for a second.
  engine.post({10'000, SoundEvent::speakerOn, 0, 2712});
  engine.post({15'000, SoundEvent::speakerOff, 0, 0});
  engine.post({30'000, SoundEvent::speakerOn, 0, 2712});
  // The next callback comes a second and a period after time 0, when all three stamps are long
  // past. Were each event simply moved to the earliest frame, the tones and the pause would
  // collapse into one point.
  for (int k = 1; k < blocks; ++k)
    engine.renderPeriod(out.data() + 2 * period * k, period, 1'000'000 + k * periodUs);
  const auto left = leftChannel(out);
  EXPECT_EQ(firstSound(left), period) << "the first tone sounds at once";
  // The stamps 10'000 and 30'000 are 20 ms apart, and that distance is counted from the frame
  // where the first tone really sounds, not from its stamp.
  const std::int64_t secondTone = period + 20'000 * audioSampleRate / 1'000'000;
  // The search starts 640 frames after the first tone began, which leaves it room to end, and
  // stops just before the second; -1 means no sound was found.
  EXPECT_EQ(firstSound(std::span(left).subspan(period + 640, secondTone - period - 640)), -1)
      << "the pause is kept";
  EXPECT_NE(left[secondTone], 0.0f) << "the second tone comes 20 ms after the first";
  // Only the first event counts as late; the other two keep their distance from it and are on time
  // again.
  EXPECT_EQ(engine.lateEvents(), 1);
}

TEST(EngineTimeline, MidiPostedWhileTheSoundFontIsHeldWaitsForItAndIsHeard) {
  if (soundFontCandidates().empty())
    GTEST_SKIP() << "no SoundFont on this machine";
  AudioEngine engine;
  engine.start(
      {.openDevice = false, .openSequencer = false, .periodFrames = period, .holdStart = true});
  EXPECT_TRUE(engine.midiAvailable()) << "a held synthesiser counts as coming";
  std::vector<float> out(2 * period);
  engine.renderPeriod(out.data(), period, 0);
  for (int byte : {0x90, 60, 100})
    engine.post({5'000, SoundEvent::midiByte, static_cast<std::uint8_t>(byte), 0});
  std::int64_t now = 0;
  for (int k = 0; k < 20; ++k)
    engine.renderPeriod(out.data(), period, now += periodUs);
  EXPECT_FALSE(engine.synthLoaded()) << "loaded before it was released";
  EXPECT_EQ(firstSound(leftChannel(out)), -1);

  engine.releaseStart();
  ASSERT_TRUE(engine.waitForSynth());
  std::vector<float> after(2 * period * 8);
  for (int k = 0; k < 8; ++k)
    engine.renderPeriod(after.data() + 2 * period * k, period, now += periodUs);
  // At once, in the first block after the wait (the piano's attack takes a few frames).
  const std::int64_t heard = firstSound(leftChannel(after));
  EXPECT_GE(heard, 0) << "the note was lost";
  EXPECT_LT(heard, period) << "the note came later than at once";
  EXPECT_EQ(engine.lateEvents(), 1);
}

TEST(EngineTimeline, DrumNotesWaitForTheirKitWhileThePianoPlaysOnAndKeepTheirSpacing) {
  if (soundFontCandidates().empty())
    GTEST_SKIP() << "no SoundFont on this machine";
  AudioEngine engine;
  engine.start({.openDevice = false, .openSequencer = false, .periodFrames = period});
  ASSERT_TRUE(engine.waitForSynth());
  std::vector<float> out;
  std::int64_t now = 0;
  auto render = [&] {
    out.resize(out.size() + 2 * period);
    engine.renderPeriod(out.data() + out.size() - 2 * period, period, now);
    now += periodUs;
  };
  auto post = [&](std::int64_t stamp, std::initializer_list<int> bytes) {
    for (int byte : bytes)
      engine.post({stamp, SoundEvent::midiByte, static_cast<std::uint8_t>(byte), 0});
  };
  render();
  post(now, {0x90, 60, 20});
  for (int k = 0; k < 10; ++k)
    render();
  const std::int64_t pianoFrom = firstSound(leftChannel(out));
  ASSERT_GE(pianoFrom, 0);
  // Two loud closed hi-hats 300 ms apart; the kit is read on the loader thread while the
  // device goes on asking for periods, one a millisecond.
  constexpr std::int64_t spacingUs = 300'000;
  post(now, {0x99, 42, 127});
  post(now + spacingUs, {0x99, 42, 127});
  float pianoPeak = 0.0f;
  for (float x : out)
    pianoPeak = std::fmax(pianoPeak, std::fabs(x));
  const float hitLevel = 4 * pianoPeak;
  // The first frame of the first hit, counted from the start of out.
  std::int64_t firstHit = -1;
  for (int k = 0; k < 5000; ++k) {
    render();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::int64_t frames = static_cast<std::int64_t>(out.size() / 2);
    if (firstHit < 0) {
      const auto newest = leftChannel(std::span(out).last(2 * period));
      if (const std::int64_t at = firstSound(newest, hitLevel); at >= 0)
        firstHit = frames - period + at;
    }
    if (firstHit >= 0 && frames > firstHit + audioSampleRate)
      break;
  }
  ASSERT_GE(firstHit, 0) << "the drum note was never heard";
  const auto left = leftChannel(out);
  const std::int64_t spacingFrames = spacingUs * audioSampleRate / 1'000'000;
  const std::int64_t secondFrom = firstHit + spacingFrames / 2;
  const std::int64_t secondHit =
      secondFrom +
      firstSound(std::span(left).subspan(static_cast<std::size_t>(secondFrom)), hitLevel);
  // Found by level over the piano and the first hit's tail: within a quarter millisecond.
  EXPECT_LE(std::abs(secondHit - firstHit - spacingFrames), 16);
  // The piano sounds in every block from its start: loading the kit left no gap.
  constexpr std::size_t block = 64;
  for (std::size_t b = static_cast<std::size_t>(pianoFrom) / block + 1;
       (b + 1) * block < left.size(); ++b)
    ASSERT_GT(peakOf(std::span(left).subspan(b * block, block)), 1e-4f) << "silent block " << b;
}

TEST(EngineTimeline, WhileIdleTheMapFollowsASlowDevice) {
  AudioEngine engine;
  engine.start(
      {.openDevice = false, .loadSynth = false, .openSequencer = false, .periodFrames = period});
  std::vector<float> out(2 * period);
  // Every callback 0.1 ms later than the frame count says: once a window has shown it, the
  // map moves by the earliest lateness, and again at every window.
  for (int k = 0; k <= 3 * TimelineMap::idleWindow; ++k)
    engine.renderPeriod(out.data(), period, k * (periodUs + 100));
  // Callback 0 starts the map, and the 3 * idleWindow callbacks after it fill three windows with
  // one move each.
  EXPECT_EQ(engine.mapMoves(), 3);
}

TEST(EngineDevice, NoAudioDeviceRunsSilentlyAndSaysSoOnce) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  testing::internal::CaptureStderr();
  {
    AudioEngine engine;
    engine.start({.loadSynth = false});
    EXPECT_FALSE(engine.waitForDevice());
    EXPECT_EQ(engine.midiAvailable(), machineHasSequencer());
    for (int i = 0; i < 10000; ++i)
      engine.post({0, SoundEvent::midiByte, static_cast<std::uint8_t>(0x90 + i % 3), 0});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    engine.stop();
    engine.post({0, SoundEvent::speakerOn, 0, 100});
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "aurelophon: no audio device was found (SDL: Audio target 'no-such-driver' not "
            "available); the program runs silently\n");
}

// With a session bus named, SDL's start cannot have to start one, and comes with the first
// open on the device thread.
TEST(EngineDevice, DummyDevicePlaysTheSynthesiser) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  AudioEngine engine;
  const auto started = std::chrono::steady_clock::now();
  engine.start();
  // The stream opens and the SoundFont loads behind start().
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  ASSERT_TRUE(engine.waitForDevice());
  // SIGINT and SIGTERM still end the program: SDL has not taken them over.
  for (int signal : {SIGINT, SIGTERM}) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL) << signal;
  }
  const bool haveFont = !soundFontCandidates().empty();
  EXPECT_EQ(engine.midiAvailable(), haveFont || machineHasSequencer());
  EXPECT_EQ(engine.waitForSynth(), haveFont);
  EXPECT_EQ(engine.synthLoaded(), haveFont);
  for (int byte : {0x90, 60, 80})
    engine.post({0, SoundEvent::midiByte, static_cast<std::uint8_t>(byte), 0});
  for (int i = 0; i < 500 && engine.renderedFrames() < audioSampleRate / 10; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GE(engine.renderedFrames(), audioSampleRate / 10);
  engine.stop();
  EXPECT_FALSE(engine.deviceOpen());
  EXPECT_FALSE(engine.midiAvailable() && !machineHasSequencer());
}

// An output that cannot open says why in the words of the library that refused.
TEST(EngineDevice, AnOutputThatCannotOpenSaysWhy) {
  ScopedEnv server("PULSE_SERVER", "unix:/nonexistent/native");
  AudioOutput &output = pulseAudioOutput();
  EXPECT_EQ(output.open(
                256, [](void *, float *, int, std::int64_t) {}, nullptr),
            0);
  EXPECT_EQ(output.failure(), "the sound server: Connection refused");
}

// Asked before start, and after stop, the engine has no MIDI out and says so at once.
TEST(EngineDevice, MidiIsAbsentBeforeStartAndAfterStop) {
  AudioEngine engine;
  EXPECT_FALSE(engine.midiAvailable());
  engine.start({.openDevice = false, .loadSynth = false, .openSequencer = false});
  engine.stop();
  EXPECT_FALSE(engine.midiAvailable());
}

TEST(Sequencer, AbsentSequencerIsQuietAndHarmless) {
  if (machineHasSequencer())
    GTEST_SKIP() << "this machine has an ALSA sequencer";
  testing::internal::CaptureStderr();
  {
    SequencerOut out;
    EXPECT_FALSE(out.open());
    EXPECT_FALSE(out.isOpen());
    // A full note-on and note-off for key 60, sent although open() failed; they must be dropped
    // without a message.
    for (int byte : {0x90, 60, 80, 0x80, 60, 80})
      out.send(static_cast<std::uint8_t>(byte));
    out.close();
    AudioEngine engine;
    // No synthesiser is loaded to fall back on, so midiAvailable() depends on the sequencer alone.
    engine.start({.openDevice = false, .loadSynth = false, .openSequencer = true});
    EXPECT_FALSE(engine.midiAvailable());
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(SoundFont, UnloadableFileIsReportedNotPrinted) {
  // The name holds a space and a semicolon and must be used as one plain string. If a shell read
  // it, touch would create pwned.sf2 in the working directory, which the last check looks for.
  const auto path = std::filesystem::temp_directory_path() / "aurelophon; touch pwned.sf2";
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // load() reads it.
  std::ofstream(path) << "not a SoundFont";
  testing::internal::CaptureStderr();
  std::string error;
  EXPECT_EQ(GmSynth::load(path.string(), audioSampleRate, error), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  EXPECT_EQ(GmSynth::load("/nonexistent.sf2", audioSampleRate, error), nullptr);
  EXPECT_NE(error.find("/nonexistent.sf2"), std::string::npos) << error;

  // An override that cannot be loaded is named once, and the Debian font takes over.
  ScopedEnv chosen("AURELOPHON_SOUNDFONT", path.string());
  ASSERT_FALSE(soundFontCandidates().empty());
  EXPECT_EQ(soundFontCandidates().front(), path.string());
  testing::internal::CaptureStderr();
  const auto synth = loadDefaultSynth(audioSampleRate, error);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("AURELOPHON_SOUNDFONT"), std::string::npos);
  // The override is itself one candidate, so a size above 1 means there is an installed font to
  // fall back on; with the unloadable file alone, null is the expected result.
  EXPECT_EQ(synth != nullptr, soundFontCandidates().size() > 1);
  std::filesystem::remove(path);
  EXPECT_FALSE(std::filesystem::exists("pwned.sf2"));
}

// A copy of the smallest installed SoundFont, broken as a case says.
std::filesystem::path brokenSoundFont(const char *name, void (*breakIt)(std::vector<char> &)) {
  std::filesystem::path smallest;
  // The list follows AURELOPHON_SOUNDFONT, so call this before the variable names a broken file.
  // Without candidates, smallest stays empty and breakIt gets no bytes to work on. The caller
  // removes the copy.
  for (const auto &path : soundFontCandidates())
    if (smallest.empty() || std::filesystem::file_size(path) < std::filesystem::file_size(smallest))
      smallest = path;
  std::ifstream in(smallest, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  breakIt(bytes);
  const auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Little-endian, as SoundFont files store numbers: the hex bytes 10 27 00 00 give 0x2710 = 10000.
// The cast to unsigned char keeps a byte such as 0xFF from being sign-extended over the higher
// bits. Four bytes must exist from at onwards.
std::uint32_t u32At(const std::vector<char> &bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}
// The inverse of u32At: overwrites four bytes in place, lowest first, and leaves the file's length
// alone.
void setU32(std::vector<char> &bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<char>(value >> (8 * i));
}
// Where the chunk with this id starts (its id), searching the file's nested chunks.
std::size_t chunkAt(const std::vector<char> &bytes, const char *id) {
  // Built from the whole range, the string keeps its zero bytes, so the search runs past them. The
  // first match counts, and an id that is not found gives npos.
  const std::string text(bytes.begin(), bytes.end());
  return text.find(id);
}

TEST(SoundFont, OneThatCannotSoundIsRefusedWithOneWarningAndTheNextIsUsed) {
  if (soundFontCandidates().size() < 2)
    GTEST_SKIP() << "needs two SoundFonts";
  struct Case {
    const char *name;
    void (*breakIt)(std::vector<char> &);
  };
  const Case cases[] = {
      {"aurelophon-cut-short.sf2",
       [](std::vector<char> &bytes) { bytes.resize(bytes.size() / 2); }},
      {"aurelophon-cut-at-its-samples.sf2",
       [](std::vector<char> &bytes) { bytes.resize(chunkAt(bytes, "smpl") + 1000); }},
      {"aurelophon-samples-past-the-data.sf2",
       [](std::vector<char> &bytes) {
         // Every sample header's start, end and loop points beyond the sample data.
         const std::uint32_t sampleCount = u32At(bytes, chunkAt(bytes, "smpl") + 4) / 2;
         const std::size_t shdr = chunkAt(bytes, "shdr");
         const std::uint32_t size = u32At(bytes, shdr + 4);
         for (std::size_t at = shdr + 8; at + 46 <= shdr + 8 + size; at += 46)
           for (int field = 0; field < 4; ++field)
             setU32(bytes, at + 20 + 4 * field,
                    sampleCount + 1000 + static_cast<std::uint32_t>(field));
       }},
      // A valid RIFF header over a body that is not a SoundFont's.
      {"aurelophon-header-only.sf2",
       [](std::vector<char> &bytes) {
         bytes.resize(12);
         setU32(bytes, 4, 4);
       }},
      {"aurelophon-zeroed.sf2",
       [](std::vector<char> &bytes) { std::fill(bytes.begin() + 12, bytes.end(), '\0'); }},
      {"aurelophon-corrupted.sf2",
       [](std::vector<char> &bytes) {
         for (std::size_t at = 12; at < bytes.size(); at += 7)
           bytes[at] = static_cast<char>(at * 31);
       }},
      // A name that would reach the terminal as an escape sequence.
      {"aurelophon-\x1b[31mred.sf2",
       [](std::vector<char> &bytes) { bytes.resize(bytes.size() / 2); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = brokenSoundFont(c.name, c.breakIt);
    std::string shown = path.string();
    std::replace(shown.begin(), shown.end(), '\x1b', '?');
    std::string error;
    testing::internal::CaptureStderr();
    EXPECT_EQ(GmSynth::load(path.string(), audioSampleRate, error), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no library noise";
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;

    ScopedEnv chosen("AURELOPHON_SOUNDFONT", path.string());
    testing::internal::CaptureStderr();
    const auto synth = loadDefaultSynth(audioSampleRate, error);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(synth, nullptr) << "the next SoundFont is used";
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_NE(printed.find(shown), std::string::npos) << printed;
    std::filesystem::remove(path);
  }
}

} // namespace
