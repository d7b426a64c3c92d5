#include "generation/music_tables.h"
#include "sound/playback.h"

// The generator's steps keep u non-negative, so truncating division serves.
std::int8_t noteNumber(StaffStep s, KeySignature k, std::int16_t c, Accidental a) {
  const auto u = static_cast<std::int16_t>(s + 14);
  const auto octave = static_cast<std::int16_t>(u / 7);
  const auto letter = static_cast<std::int16_t>(u % 7);
  auto n = static_cast<std::int16_t>(76 - 12 * octave - keyScaleTable(k, letter));
  n = static_cast<std::int16_t>(n - 12 * c); // each clef level sounds an octave lower
  n = static_cast<std::int16_t>(n + accidentalShift(k, a));
  return static_cast<std::int8_t>(n);
}
