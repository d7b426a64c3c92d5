// Playing an example of the current test: the pitch of each note, and the columns played one
// beat each, note by note on the speaker or as chords on MIDI.
#pragma once

#include "generation/data_model.h"
#include "sound/sound_settings.h"

#include <cstdint>

// Semitones above C1 of the note at step s with accidental a, under key signature k and
// clef c (0 treble, 1 alto, 2 bass). MIDI note = noteNumber + 24.
std::int8_t noteNumber(StaffStep s, KeySignature k, std::int16_t c, Accidental a);

// Plays example testSet.playedExample through mode and returns when the sound has ended;
// false only when a MIDI byte failed to go out.
bool playExample(OutputMode mode);

// Sends one chord of testOptions.voiceCount notes lasting durationMs through the MPU-401;
// true when every byte went out.
bool playChord(const std::int8_t note[], std::int16_t durationMs);
