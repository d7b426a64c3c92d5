#include "generation/generator.h"

// After the sort voice 0 is the lowest; a moved note keeps its accidental. A step
// above 9 lies below C4 in treble clef: a low voice is raised, else the high one lowered.
void closePositionRepair(std::int16_t c) {
  StaffStep *s = testSet.referenceSteps[c];
  sortColumnVoices(testSet.referenceSteps, testSet.referenceAccidentals, c);
  if (testOptions.voiceCount == 2) {
    if (s[0] - s[1] > 7) {
      if (s[0] > 9)
        s[0] -= 7;
      else
        s[1] += 7;
    }
  } else if (testOptions.voiceCount == 3) {
    if (s[0] - s[1] > 7)
      s[0] -= 7;
    if (s[0] - s[2] > 7) {
      if (s[0] > 9)
        s[0] -= 7;
      else
        s[2] += 7;
    }
    if (s[1] - s[2] > 7) {
      if (s[1] > 9)
        s[1] -= 7;
      else
        s[2] += 7;
    }
    sortColumnVoices(testSet.referenceSteps, testSet.referenceAccidentals, c);
  }
}
