// Measurements on rendered or recorded sound: pitch by zero crossings or autocorrelation,
// and where two renders first differ.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The left channel of interleaved stereo.
inline std::vector<float> leftChannel(std::span<const float> stereo) {
  std::vector<float> left(stereo.size() / 2);
  for (std::size_t i = 0; i < left.size(); ++i)
    left[i] = stereo[2 * i];
  return left;
}

// Both channels of interleaved stereo mixed down, as a mono recording hears them.
inline std::vector<float> monoMix(std::span<const float> stereo) {
  std::vector<float> mono(stereo.size() / 2);
  for (std::size_t i = 0; i < mono.size(); ++i)
    mono[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
  return mono;
}

// Frequency from the rising zero crossings of samples[first, first + count), with the
// crossings placed between samples by linear interpolation. 0 with fewer than two.
inline double zeroCrossingHz(std::span<const float> samples, std::size_t first, std::size_t count,
                             double rate) {
  double firstCrossing = -1.0;
  double lastCrossing = -1.0;
  int crossings = 0;
  for (std::size_t i = first + 1; i < first + count && i < samples.size(); ++i) {
    const float a = samples[i - 1];
    const float b = samples[i];
    if (a < 0.0f && b >= 0.0f) {
      const double at = static_cast<double>(i - 1) + a / (a - b);
      if (crossings == 0)
        firstCrossing = at;
      lastCrossing = at;
      ++crossings;
    }
  }
  if (crossings < 2)
    return 0.0;
  return (crossings - 1) * rate / (lastCrossing - firstCrossing);
}

// The strongest frequency between lowHz and highHz in samples[first, first + count), by a
// scan of a Hann-windowed Goertzel filter in 0.02 % steps: the fundamental of a tone whose
// fundamental dominates that range, unbiased by stretched upper partials.
inline double spectralPeakHz(std::span<const float> samples, std::size_t first, std::size_t count,
                             double rate, double lowHz, double highHz) {
  std::vector<double> windowed;
  for (std::size_t i = 0; i < count && first + i < samples.size(); ++i)
    windowed.push_back(samples[first + i] *
                       (0.5 - 0.5 * std::cos(2.0 * 3.14159265358979 * static_cast<double>(i) /
                                             static_cast<double>(count))));
  auto power = [&](double hz) {
    const double coefficient = 2.0 * std::cos(2.0 * 3.14159265358979 * hz / rate);
    double s1 = 0.0;
    double s2 = 0.0;
    for (double x : windowed) {
      const double s0 = x + coefficient * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
  };
  double bestHz = lowHz;
  double best = -1.0;
  for (double hz = lowHz; hz <= highHz; hz *= 1.0002) {
    const double p = power(hz);
    if (p > best) {
      best = p;
      bestHz = hz;
    }
  }
  return bestHz;
}

// The first sample (of one channel) at which a and b differ by more than threshold;
// -1 when they never do.
inline std::int64_t firstDifference(std::span<const float> a, std::span<const float> b,
                                    float threshold = 1e-6f) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (std::fabs(a[i] - b[i]) > threshold)
      return static_cast<std::int64_t>(i);
  return -1;
}

// The first sample louder than threshold; -1 when none is.
inline float peakOf(std::span<const float> samples) {
  float peak = 0.0f;
  for (float x : samples)
    peak = std::fmax(peak, std::fabs(x));
  return peak;
}

inline std::int64_t firstSound(std::span<const float> samples, float threshold = 1e-6f) {
  for (std::size_t i = 0; i < samples.size(); ++i)
    if (std::fabs(samples[i]) > threshold)
      return static_cast<std::int64_t>(i);
  return -1;
}

// The lag (in samples) of recording behind reference that best lines up
// reference[from, from + length) with the recording, searched over lag ± radius. The
// correlation is normalised by the recording's energy under the window, so that a tone that
// starts from silence lines up with its start, not with any later period of itself.
inline std::int64_t bestLag(std::span<const float> recording, std::span<const float> reference,
                            std::int64_t from, std::int64_t length, std::int64_t lag,
                            std::int64_t radius) {
  double best = -1e30;
  std::int64_t bestAt = lag;
  const auto size = static_cast<std::int64_t>(recording.size());
  for (std::int64_t l = lag - radius; l <= lag + radius; ++l) {
    double sum = 0.0;
    double energy = 1e-12;
    for (std::int64_t i = from; i < from + length; ++i) {
      const std::int64_t j = i + l;
      if (j >= 0 && j < size) {
        sum += double{reference[i]} * recording[j];
        energy += double{recording[j]} * recording[j];
      }
    }
    const double score = sum / std::sqrt(energy);
    if (score > best) {
      best = score;
      bestAt = l;
    }
  }
  return bestAt;
}
