// The speaker's square wave: 1193280 / divisor Hz while the gate is on, band-limited
// (PolyBLEP) and softened a little, with short ramps so that it starts and stops without
// clicks.
#pragma once

#include <cstdint>

class SquareVoice {
public:
  explicit SquareVoice(int sampleRate);

  // Starts the wave, or changes its pitch without a break when it already sounds.
  void start(std::uint16_t divisor);
  void stop();
  // Stops at once, without the ramp.
  void silence();
  // Adds frames of the wave to both channels of interleaved stereo.
  void addTo(float *stereo, int frames);

  static constexpr double timerHz = 1193280.0;
  // -29.5 dBFS. A square wave carries far more energy for its peak than a struck note, so the
  // two are matched on loudness: a one-voice example at the default velocity measures about
  // the same on the speaker as on the synthesiser.
  static constexpr float level = 0.0333f;
  static constexpr double rampMs = 1.5;

private:
  float next();
  double rate;
  double phase = 0.0;     // 0..1, the wave is high in the first half
  double increment = 0.0; // phase advance per sample
  float gain = 0.0f;      // follows target in steps of gainStep
  float target = 0.0f;
  float gainStep;
  float smoothed = 0.0f; // one-pole low-pass state
  float smoothing;
};
