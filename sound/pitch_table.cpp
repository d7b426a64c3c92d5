/*
 * Builds the table octave by octave by doubling, and derives notes beyond it from its first
 * octave. buildPitchTable must run before notePitch, because the table holds only zeros until
 * then.
 */
#include "sound/pitch_table.h"

#include <cmath>

PitchTable pitchTable = {};

namespace {
constexpr double lowestPitch = 32.7; // C1
constexpr double twelfth = 1.0 / 12.0;
constexpr double octaveRatio = 2.0;
} // namespace

void buildPitchTable() {
  pitchTable[0] = lowestPitch;
  for (int p = 1; p <= 11; ++p)
    pitchTable[p] = std::pow(octaveRatio, p * twelfth) * pitchTable[0];
  for (int o = 0; o <= 4; ++o)
    for (int p = 0; p <= 11; ++p)
      pitchTable[12 * (o + 1) + p] = pitchTable[12 * o + p] * octaveRatio;
}

// Chromatic tests can go a few semitones beyond either end of the table.
double notePitch(std::int8_t noteNumber) {
  if (noteNumber >= 0 && noteNumber < pitchTableSize)
    return pitchTable[noteNumber];
  // Rounds down where plain division would round toward zero: -1 gives -(12 / 12) = -1, so entry
  // 11 is halved.
  const int octave = noteNumber >= 0 ? noteNumber / 12 : -((11 - noteNumber) / 12);
  return std::ldexp(pitchTable[noteNumber - 12 * octave], octave);
}
