// The level meter against the loudness standard's own filter and the broadcast meters'
// reference cases: stereo 1 kHz sines whose integrated loudness is known.
#include "platform/audio/level_meter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// Both channels of a 1 kHz sine, one stretch after another, each at its own peak level.
struct Stretch {
  // Peak relative to a full scale of 1.0: -20 gives an amplitude of 0.1.
  double dbfs;
  double seconds;
};
std::vector<float> sineStretches(std::initializer_list<Stretch> stretches, int rate) {
  std::vector<float> stereo;
  // Runs on across the stretches, so the sine keeps its phase where the level changes.
  std::size_t frame = 0;
  for (const Stretch s : stretches) {
    const double amplitude = std::pow(10.0, s.dbfs / 20.0);
    const auto frames = static_cast<std::size_t>(s.seconds * rate);
    for (std::size_t i = 0; i < frames; ++i, ++frame) {
      const auto x = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * 1000.0 *
                                                             static_cast<double>(frame) / rate));
      stereo.push_back(x);
      stereo.push_back(x);
    }
  }
  return stereo;
}

TEST(LevelMeter, KWeightingAtFortyEightKilohertzIsTheStandardsFilter) {
  Biquad stages[2];
  // The shelf comes first, then the high-pass; both are scaled so that a0 is 1.
  kWeighting(48000.0, stages);
  const Biquad expected[2] = {
      {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585},
      {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621}};
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    EXPECT_NEAR(stages[s].b0, expected[s].b0, 1e-8);
    EXPECT_NEAR(stages[s].b1, expected[s].b1, 1e-8);
    EXPECT_NEAR(stages[s].b2, expected[s].b2, 1e-8);
    EXPECT_NEAR(stages[s].a1, expected[s].a1, 1e-8);
    EXPECT_NEAR(stages[s].a2, expected[s].a2, 1e-8);
  }
}

TEST(LevelMeter, ReadsTheReferenceCasesOfBothGates) {
  struct Case {
    const char *name;
    std::initializer_list<Stretch> signal;
    double lufs;
  };
  // A sine's mean square is 3 dB under its peak and the two channels' sum adds 3 dB back, so a
  // steady -23 dBFS reads -23 LUFS. In the third case all blocks average about -24.2, which puts
  // the relative gate near -34.2 and drops the -36 ends. In the last the gate is near -33, so
  // everything counts: 40 s at -26 and 20.1 s at -20 average -23.0.
  const Case cases[] = {
      {"steady", {{-23.0, 20.0}}, -23.0},
      {"steady and quieter", {{-33.0, 20.0}}, -33.0},
      {"quiet ends under the relative gate", {{-36.0, 10.0}, {-23.0, 60.0}, {-36.0, 10.0}}, -23.0},
      {"silent ends under the absolute gate",
       {{-72.0, 10.0}, {-36.0, 10.0}, {-23.0, 60.0}, {-36.0, 10.0}, {-72.0, 10.0}},
       -23.0},
      {"quieter ends above the relative gate",
       {{-26.0, 20.0}, {-20.0, 20.1}, {-26.0, 20.0}},
       -23.0},
  };
  // The coefficients above cover 48 kHz only; 64 kHz is checked through the loudness it gives.
  for (const int rate : {48000, 64000})
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << rate);
      EXPECT_NEAR(integratedLufs(sineStretches(c.signal, rate), rate), c.lufs, 0.1);
    }
}

TEST(LevelMeter, SilenceAndShortSoundsHaveNoLoudness) {
  // Compared with EXPECT_EQ, since the difference of two infinities is NaN and EXPECT_NEAR would
  // fail.
  constexpr double silent = -std::numeric_limits<double>::infinity();
  const std::vector<float> silence(2 * 64000, 0.0f);
  EXPECT_EQ(integratedLufs(silence, 64000), silent);
  EXPECT_EQ(peakDbfs(silence), silent);
  // Not silent, but every block lies under the absolute gate of -70 LUFS.
  EXPECT_EQ(integratedLufs(sineStretches({{-80.0, 2.0}}, 64000), 64000), silent);
  // Shorter than one 400 ms block.
  EXPECT_EQ(integratedLufs(sineStretches({{-20.0, 0.35}}, 64000), 64000), silent);
  // The peak needs no full block and passes no gate, so the same short sound has one.
  EXPECT_NEAR(peakDbfs(sineStretches({{-20.0, 0.35}}, 64000)), -20.0, 0.01);
}

} // namespace
