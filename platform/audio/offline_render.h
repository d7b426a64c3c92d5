// Renders a list of sound events offline, through the same mixer and synthesiser that the
// audio device plays, so that a person can listen to exactly what the program sends.
#pragma once

#include "platform/audio/sample_rate.h"
#include "platform/audio/sound_event.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Event at t microseconds sounds at sample round(t * rate / 1e6), time 0 at sample 0; the
// file holds endUs of sound as 16-bit stereo WAV at the mixer's rate. Without a SoundFont
// the MIDI bytes stay silent. False (with the reason in error) when the file cannot be
// written. levels, when given, receives what a level meter reads of the render.
struct RenderLevels {
  double peakDbfs;
  double loudnessLufs; // integrated, after ITU-R BS.1770
  double limiterDb;    // the most the mixer's limiter turned it down; 0 when it took nothing off
};
bool renderEventsToWav(std::span<const SoundEvent> events, std::int64_t endUs,
                       const std::string &path, std::string &error, RenderLevels *levels = nullptr);

// The same render into memory: interleaved stereo at audioSampleRate; limiterDb as in
// RenderLevels.
std::vector<float> renderEvents(std::span<const SoundEvent> events, std::int64_t endUs,
                                double *limiterDb = nullptr);
