// The frequencies of the notes in equal temperament, and the speaker tone that plays them.
#pragma once

#include <cstdint>

inline constexpr int pitchTableSize = 72;

// Hertz of note numbers 0..71, C1 to B6; filled once at start-up.
using PitchTable = double[pitchTableSize];
extern PitchTable pitchTable;

// Fills pitchTable. Start-up calls it once.
void buildPitchTable();

// The frequency of any note number: pitchTable's entry inside 0..71, and beyond it the
// table's own rule, entry (n mod 12) x 2^(n div 12), never reading outside the table.
double notePitch(std::int8_t noteNumber);

// Sounds a square wave of frequency Hz on the speaker for durationMs and returns when it
// has ended.
void playTone(std::int16_t durationMs, double frequency);
