// Writes interleaved stereo float samples as a 16-bit PCM WAV file.
#pragma once

#include <span>
#include <string>

// Samples outside -1..1 are clipped. False (with the reason in error) when the file cannot
// be written.
bool writeWav16(const std::string &path, std::span<const float> stereo, int sampleRate,
                std::string &error);
