// How the program sounds: where examples are played, at what tempo, and on which MIDI
// channels and velocities. One program-wide record, in memory for the run.
#pragma once

#include "generation/data_model.h"
#include "resources/resource_ids.h"

#include <cstdint>

// Where examples are played.
using OutputMode = std::int16_t;
inline constexpr OutputMode outputSilent = 0; // nothing sounds, playback succeeds at once
inline constexpr OutputMode outputSpeaker = 1;
inline constexpr OutputMode outputMidi = 2; // through the MPU-401

inline constexpr std::int16_t midiDeviceMpu401 = mpu401DeviceId;

struct SoundSettings {
  std::int16_t tempo = 92; // metronome mark; one note column lasts 60000 / tempo ms
  std::int16_t tempoRadioId = tempoModerato;          // the Tempo dialog's button for tempo
  OutputMode outputMode = outputSilent;               // chosen at start-up by the MPU-401 probe
  std::int16_t midiDevice = 0;                        // midiDeviceMpu401, or 0 while none is chosen
  std::int16_t voiceVolume[maxVoices] = {80, 80, 80}; // MIDI velocity, 0..127
  std::int16_t voiceChannel[maxVoices] = {0, 0, 0};   // MIDI channel 0..15, shown as 1..16
  std::int16_t chordSpread = 0; // 0..100: share of a beat over which note-ons are staggered
  std::int16_t polyOn = 1;      // send Poly On at the next MPU-401 reset
  std::int16_t omniOn = 1;      // send Omni On at the next MPU-401 reset
};

extern SoundSettings soundSettings;
