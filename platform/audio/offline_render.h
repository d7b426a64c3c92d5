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
// written.
bool renderEventsToWav(std::span<const SoundEvent> events, std::int64_t endUs,
                       const std::string &path, std::string &error);

// The same render into memory: interleaved stereo at audioSampleRate.
std::vector<float> renderEvents(std::span<const SoundEvent> events, std::int64_t endUs);
