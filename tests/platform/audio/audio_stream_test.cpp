// The engine's care of its stream on a fake device and a time of the test's own: it closes
// after a stretch of silence and reopens for the next event, which still sounds at its stamp
// plus the latency; a lost device is reopened at the next playback, and what could not be
// played in between stays silent.
#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_output.h"
#include "tests/platform/audio/signal_analysis.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int period = 512;
constexpr std::int64_t periodUs = std::int64_t{period} * 1'000'000 / audioSampleRate;
constexpr std::int64_t t0 = 1'000'000'000;

class FakeOutput final : public AudioOutput {
public:
  bool available = true; // whether a device can be had
  bool isOpen = false;
  bool isLost = false;
  int attempts = 0;
  int opens = 0;
  int closes = 0;
  int open(int periodFrames, Render, void *) override {
    ++attempts;
    if (!available)
      return 0;
    isOpen = true;
    ++opens;
    return periodFrames;
  }
  void play() override {}
  void close() override {
    isOpen = false;
    isLost = false;
    ++closes;
  }
  bool lost() override { return isLost; }
};

// Plays the fake device's part: one callback a period while the stream is open, the block of
// each starting to play at its callback's time; keeps what was rendered with those times.
struct Device {
  AudioEngine &engine;
  FakeOutput &output;
  std::int64_t nextUs = t0; // the next callback
  std::vector<float> left{};
  std::vector<std::int64_t> frameUs{}; // when each kept frame plays
  void runUntil(std::int64_t toUs) {
    std::vector<float> block(2 * period);
    for (; nextUs < toUs && output.isOpen; nextUs += periodUs) {
      engine.renderPeriod(block.data(), period, nextUs);
      for (int i = 0; i < period; ++i) {
        left.push_back(block[2 * i]);
        frameUs.push_back(nextUs + std::int64_t{i} * 1'000'000 / audioSampleRate);
      }
    }
  }
  // When the first sound after fromUs plays; -1 if none.
  std::int64_t firstSoundAfter(std::int64_t fromUs) const {
    for (std::size_t i = 0; i < left.size(); ++i)
      if (frameUs[i] >= fromUs && left[i] != 0.0f)
        return frameUs[i];
    return -1;
  }
};

AudioOptions fakeOptions(FakeOutput &output) {
  return {.loadSynth = false,
          .openSequencer = false,
          .periodFrames = period,
          .output = &output,
          .deviceThread = false};
}

SoundEvent tone(std::int64_t stampUs) {
  return {stampUs, SoundEvent::speakerOn, 0, 2712};
}
SoundEvent toneOff(std::int64_t stampUs) {
  return {stampUs, SoundEvent::speakerOff, 0, 0};
}

TEST(EngineStream, ClosesAfterSilenceAndTheNextEventSoundsAtItsStampPlusTheLatency) {
  struct Case {
    const char *what;
    std::int64_t reopenUs; // from the first post to the stream's first callback
    std::int64_t heardAfterStampUs;
    std::int64_t late;
  };
  const std::int64_t latency = periodUs + 2000;
  const Case cases[] = {
      {"a device that opens at once", 2000, latency, 0},
      {"a device that takes long to open", 40'000, 40'000 + periodUs, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    FakeOutput output;
    AudioEngine engine;
    engine.start(fakeOptions(output));
    ASSERT_TRUE(output.isOpen);
    Device device{engine, output};

    // A tone, then silence: the stream stays open while it sounds and closes after it.
    engine.post(tone(t0 + 1000));
    engine.post(toneOff(t0 + 500'000));
    std::int64_t t = t0;
    while (t < t0 + 500'000 + AudioEngine::idleCloseUs + 300'000) {
      t += 100'000;
      device.runUntil(t);
      engine.serviceDevice(t);
      if (t < t0 + 500'000 + AudioEngine::idleCloseUs) {
        EXPECT_TRUE(output.isOpen) << "closed at " << t - t0;
      }
    }
    EXPECT_FALSE(output.isOpen);
    EXPECT_FALSE(engine.deviceOpen());
    EXPECT_EQ(output.closes, 1);

    // A playback of two beats reopens it; the first beat sounds at its stamp plus the
    // latency when the device opens in time, at once when it cannot, and the second beat
    // follows exactly one beat later either way.
    const std::int64_t stamp = t + 123'456;
    constexpr std::int64_t beatUs = 326'000;
    engine.post(tone(stamp));
    engine.serviceDevice(stamp + c.reopenUs);
    ASSERT_TRUE(output.isOpen);
    EXPECT_EQ(output.opens, 2);
    device.nextUs = stamp + c.reopenUs;
    device.runUntil(stamp + 200'000);
    engine.post(toneOff(stamp + beatUs - 10'000));
    engine.post(tone(stamp + beatUs));
    device.runUntil(stamp + 800'000);
    const std::int64_t first = device.firstSoundAfter(stamp);
    EXPECT_NEAR(static_cast<double>(first - stamp), static_cast<double>(c.heardAfterStampUs),
                1'000'000.0 / audioSampleRate);
    const std::int64_t second = device.firstSoundAfter(first + beatUs - 5'000);
    EXPECT_NEAR(static_cast<double>(second - first), static_cast<double>(beatUs),
                1'000'000.0 / audioSampleRate);
    EXPECT_EQ(engine.lateEvents(), c.late);
  }
}

TEST(EngineStream, ALostDeviceIsReopenedAtTheNextPlaybackAndNothingStaleSounds) {
  FakeOutput output;
  AudioEngine engine;
  engine.start(fakeOptions(output));
  Device device{engine, output};
  engine.post(tone(t0 + 1000));
  device.runUntil(t0 + 100'000);
  ASSERT_GT(device.firstSoundAfter(t0), 0);

  // The sound server goes away in the middle of the tone, and stays away for a while: the
  // rest of that playback, and a whole playback after it, pass silently.
  output.isLost = true;
  output.available = false;
  engine.serviceDevice(t0 + 100'000);
  EXPECT_FALSE(output.isOpen);
  EXPECT_FALSE(engine.deviceOpen());
  engine.post(toneOff(t0 + 300'000));
  engine.serviceDevice(t0 + 300'000);
  for (std::int64_t beat = 0; beat < 4; ++beat) {
    engine.post(tone(t0 + 1'000'000 + beat * 326'000));
    engine.serviceDevice(t0 + 1'000'000 + beat * 326'000);
  }
  EXPECT_FALSE(output.isOpen);
  EXPECT_EQ(output.attempts, 3) << "at the first event, then once a second at most";

  // The server is back: the next playback opens the stream and sounds; nothing of what was
  // played meanwhile comes out, nor a hanging note.
  output.available = true;
  const std::int64_t stamp = t0 + 5'000'000;
  engine.post(tone(stamp));
  engine.serviceDevice(stamp + 1000);
  ASSERT_TRUE(output.isOpen);
  const std::size_t reopenedAt = device.left.size();
  device.nextUs = stamp + 1000;
  device.runUntil(stamp + 200'000);
  EXPECT_EQ(firstSound(std::span(device.left).subspan(reopenedAt)),
            (stamp + periodUs + 2000 - (stamp + 1000)) * audioSampleRate / 1'000'000);
  EXPECT_EQ(engine.lateEvents(), 0);
}

TEST(EngineStream, AHeldStartOpensNothingUntilReleasedAndNothingWhenStoppedFirst) {
  for (const bool released : {true, false}) {
    SCOPED_TRACE(released ? "released" : "stopped while held");
    FakeOutput output;
    AudioOptions options = fakeOptions(output);
    options.deviceThread = true;
    options.holdStart = true;
    AudioEngine engine;
    engine.start(options);
    engine.post(tone(t0));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(output.attempts, 0) << "the stream opened before the window was out";
    if (released) {
      engine.releaseStart();
      EXPECT_TRUE(engine.waitForDevice());
      EXPECT_EQ(output.opens, 1);
    }
    engine.stop();
    EXPECT_EQ(output.attempts, released ? 1 : 0);
  }
}

} // namespace
