#include "platform/audio/square_voice.h"

#include <cmath>
#include <numbers>

namespace {

// The correction that rounds off a step of the naive wave at phase 0, for a wave that
// advances dt per sample.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Above this the real speaker's tone is out of hearing; here it would only alias.
constexpr double highestHz = 16000.0;
// Takes the edge off the upper harmonics: a speaker cone did the same.
constexpr double smoothingHz = 7000.0;

} // namespace

SquareVoice::SquareVoice(int sampleRate)
    : rate(sampleRate), gainStep(static_cast<float>(1000.0 / (rampMs * sampleRate))),
      smoothing(
          static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * smoothingHz / sampleRate))) {}

void SquareVoice::start(std::uint16_t divisor) {
  const double hz = timerHz / (divisor == 0 ? 65536.0 : divisor);
  if (hz > highestHz || hz >= rate / 4) {
    stop();
    return;
  }
  // A fresh wave starts inside its high half, so its first sample already sounds.
  if (gain == 0.0f)
    phase = 0.25;
  increment = hz / rate;
  target = 1.0f;
}

void SquareVoice::stop() {
  target = 0.0f;
}

void SquareVoice::silence() {
  target = 0.0f;
  gain = 0.0f;
  smoothed = 0.0f;
}

float SquareVoice::next() {
  double value = phase < 0.5 ? 1.0 : -1.0;
  value += polyBlep(phase, increment);
  value -= polyBlep(std::fmod(phase + 0.5, 1.0), increment);
  phase += increment;
  if (phase >= 1.0)
    phase -= 1.0;
  return static_cast<float>(value);
}

void SquareVoice::addTo(float *stereo, int frames) {
  for (int i = 0; i < frames; ++i) {
    if (gain != target)
      gain =
          gain < target ? std::fmin(target, gain + gainStep) : std::fmax(target, gain - gainStep);
    if (gain == 0.0f && smoothed == 0.0f)
      continue;
    const float raw = gain == 0.0f ? 0.0f : next() * gain;
    smoothed += smoothing * (raw - smoothed);
    if (gain == 0.0f && std::fabs(smoothed) < 1e-6f)
      smoothed = 0.0f;
    stereo[2 * i] += smoothed * level;
    stereo[2 * i + 1] += smoothed * level;
  }
}
