/*
 * Finds the note's degree in the current key, then one draw picks lowering, keeping or raising.
 * Steps count downward, so lowering adds the offset and raising subtracts it.
 */
#include "generation/generator.h"
#include "generation/music_tables.h"

void alterNote(StaffStep &step, Accidental &accidental, RandomSource &random) {
  const KeySignature k = testSet.keySignature;
  const std::int16_t d = scaleDegree(k, step);
  switch (random.draw(3)) {
  case 0: // lowered a semitone
    step = static_cast<StaffStep>(step + lowerStepOffset(k, d));
    accidental = lowerAccidental(k, d);
    break;
  case 1: // as the key gives it
    accidental = accidentalNone;
    break;
  default: // raised a semitone
    step = static_cast<StaffStep>(step - raiseStepOffset(k, d));
    accidental = raiseAccidental(k, d);
    break;
  }
}
