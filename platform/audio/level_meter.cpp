#include "platform/audio/level_meter.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// The analogue shelf and high pass that BS.1770 tabulates at 48 kHz, so that the filter can
// be made at any rate.
constexpr double shelfHz = 1681.974450955533;
constexpr double shelfGainDb = 3.999843853973347;
constexpr double shelfQ = 0.7071752369554196;
// The shelf's gain at its middle frequency, as a power of its full gain.
constexpr double shelfMiddle = 0.4996667741545416;
constexpr double highPassHz = 38.13547087602444;
constexpr double highPassQ = 0.5003270373238773;

// The loudness of a block of mean square power (summed over the channels).
double lufsOf(double power) {
  return -0.691 + 10.0 * std::log10(power);
}

} // namespace

void kWeighting(double sampleRate, Biquad (&stages)[2]) {
  double k = std::tan(std::numbers::pi * shelfHz / sampleRate);
  const double vh = std::pow(10.0, shelfGainDb / 20.0);
  const double vb = std::pow(vh, shelfMiddle);
  double a0 = 1.0 + k / shelfQ + k * k;
  stages[0] = {(vh + vb * k / shelfQ + k * k) / a0, 2.0 * (k * k - vh) / a0,
               (vh - vb * k / shelfQ + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
               (1.0 - k / shelfQ + k * k) / a0};
  k = std::tan(std::numbers::pi * highPassHz / sampleRate);
  a0 = 1.0 + k / highPassQ + k * k;
  stages[1] = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / highPassQ + k * k) / a0};
}

double peakDbfs(std::span<const float> stereo) {
  float peak = 0.0f;
  for (const float x : stereo)
    peak = std::fmax(peak, std::fabs(x));
  return 20.0 * std::log10(peak);
}

double integratedLufs(std::span<const float> stereo, int sampleRate) {
  Biquad stages[2];
  kWeighting(sampleRate, stages);
  const std::size_t frames = stereo.size() / 2;

  // The K-weighted power of each 100 ms step, summed over both channels.
  const std::size_t step = static_cast<std::size_t>(sampleRate) / 10;
  std::vector<double> stepPower(frames / step, 0.0);
  for (int channel = 0; channel < 2; ++channel) {
    double state[2][4] = {}; // x', x'', y', y'' of each stage
    for (std::size_t i = 0; i < stepPower.size() * step; ++i) {
      double x = stereo[2 * i + channel];
      for (int s = 0; s < 2; ++s) {
        const Biquad &f = stages[s];
        double *z = state[s];
        const double y = f.b0 * x + f.b1 * z[0] + f.b2 * z[1] - f.a1 * z[2] - f.a2 * z[3];
        z[1] = z[0];
        z[0] = x;
        z[3] = z[2];
        z[2] = y;
        x = y;
      }
      stepPower[i / step] += x * x;
    }
  }

  // Blocks of four steps, gated first at -70 LUFS, then 10 LU under the mean of the rest.
  std::vector<double> blocks;
  for (std::size_t i = 3; i < stepPower.size(); ++i) {
    const double power = (stepPower[i - 3] + stepPower[i - 2] + stepPower[i - 1] + stepPower[i]) /
                         (4.0 * static_cast<double>(step));
    if (lufsOf(power) > -70.0)
      blocks.push_back(power);
  }
  auto meanAbove = [&blocks](double gateLufs) {
    double sum = 0.0;
    int count = 0;
    for (const double power : blocks)
      if (lufsOf(power) > gateLufs) {
        sum += power;
        ++count;
      }
    return count == 0 ? 0.0 : sum / count;
  };
  const double ungated = meanAbove(-70.0);
  if (ungated == 0.0)
    return -std::numeric_limits<double>::infinity();
  return lufsOf(meanAbove(lufsOf(ungated) - 10.0));
}
