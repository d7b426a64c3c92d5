// The program's musical knowledge: where the signs of a key signature stand, how far
// each letter lies below the top-space E in every key, where the tonics lie, and how
// a note of any degree is raised or lowered a semitone and written. All lookups take
// a key signature k in -7..+7.
#pragma once

#include "generation/data_model.h"

#include <cstdint>

extern const StaffStep sharpSignatureSteps[7]; // [k - 1]: step of the k-th sharp
extern const StaffStep flatSignatureSteps[7];  // [k - 1]: step of the k-th flat

namespace music_tables_detail {
// Rows in the order +7 down to -7, so that the data reads like the printed tables.
extern const std::int16_t keyScaleRows[15][7];
extern const StaffStep majorTonicRows[15];
extern const StaffStep minorTonicRows[15];
extern const std::int16_t raiseStepOffsetRows[15][7];
extern const Accidental raiseAccidentalRows[15][7];
extern const std::int16_t lowerStepOffsetRows[15][7];
extern const Accidental lowerAccidentalRows[15][7];
constexpr int row(KeySignature k) {
  return 7 - k;
}
constexpr int floorMod7(int s) {
  return ((s % 7) + 7) % 7;
}
} // namespace music_tables_detail

// Semitones by which the note of step s's letter among steps 0..6 lies below the E of step 0.
inline std::int16_t keyScaleTable(KeySignature k, StaffStep s) {
  return music_tables_detail::keyScaleRows[music_tables_detail::row(k)]
                                          [music_tables_detail::floorMod7(s)];
}
inline StaffStep majorTonicStep(KeySignature k) {
  return music_tables_detail::majorTonicRows[music_tables_detail::row(k)];
}
inline StaffStep minorTonicStep(KeySignature k) {
  return music_tables_detail::minorTonicRows[music_tables_detail::row(k)];
}
// The degree 0..6 of step s in the major key of k (0 the tonic).
inline std::int16_t scaleDegree(KeySignature k, StaffStep s) {
  return static_cast<std::int16_t>(music_tables_detail::floorMod7(majorTonicStep(k) - s));
}
// Semitones by which a written accidental moves a note from where the key signature puts it:
// a sharp raises and a flat lowers it, a natural undoes the key's sharps or flats.
inline std::int16_t accidentalShift(KeySignature k, Accidental a) {
  if (a == accidentalSharp)
    return 1;
  if (a == accidentalFlat)
    return -1;
  if (a == accidentalNatural)
    return static_cast<std::int16_t>((k < 0) - (k > 0));
  return 0;
}
// Raising degree d a semitone moves the note this many steps up (0 or 1)...
inline std::int16_t raiseStepOffset(KeySignature k, std::int16_t d) {
  return music_tables_detail::raiseStepOffsetRows[music_tables_detail::row(k)][d];
}
// ...and writes it with this accidental.
inline Accidental raiseAccidental(KeySignature k, std::int16_t d) {
  return music_tables_detail::raiseAccidentalRows[music_tables_detail::row(k)][d];
}
// Lowering degree d a semitone moves the note this many steps down (0 or 1)...
inline std::int16_t lowerStepOffset(KeySignature k, std::int16_t d) {
  return music_tables_detail::lowerStepOffsetRows[music_tables_detail::row(k)][d];
}
// ...and writes it with this accidental.
inline Accidental lowerAccidental(KeySignature k, std::int16_t d) {
  return music_tables_detail::lowerAccidentalRows[music_tables_detail::row(k)][d];
}
