// Measures a render as a level meter does: its sample peak and its integrated loudness
// after ITU-R BS.1770 (K-weighted, in gated 400 ms blocks), over interleaved stereo.
#pragma once

#include <span>

// One second-order section: y = b0 x + b1 x' + b2 x'' - a1 y' - a2 y''.
struct Biquad {
  double b0, b1, b2, a1, a2;
};

// The K-weighting filter at sampleRate: a high shelf of +4 dB above about 1.5 kHz, the
// head's effect, then a high pass at about 38 Hz.
void kWeighting(double sampleRate, Biquad (&stages)[2]);

// The largest absolute sample in dBFS (full scale 1.0); -infinity for silence.
double peakDbfs(std::span<const float> stereo);

// Integrated loudness in LUFS: the mean power of the 400 ms blocks (each 100 ms after the
// one before) that are louder than -70 LUFS and than 10 LU under the mean of those; a full
// scale 1 kHz sine on both channels reads 0. -infinity when no block passes, as for silence
// or for a render shorter than one block.
double integratedLufs(std::span<const float> stereo, int sampleRate);
