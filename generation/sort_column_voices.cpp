/*
 * Bubble-sorts one column into descending steps, so voice 0 ends lowest on the staff. Accidentals
 * travel with their notes, and equal steps stay put, which lets the loop end.
 */
#include "generation/generator.h"

#include <utility>

void sortColumnVoices(StaffStep steps[maxColumns][maxVoices],
                      Accidental accidentals[maxColumns][maxVoices], std::int16_t c) {
  const std::int16_t m = testOptions.voiceCount;
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int v = 0; v < m - 1; ++v) {
      if (steps[c][v] < steps[c][v + 1]) {
        std::swap(steps[c][v], steps[c][v + 1]);
        std::swap(accidentals[c][v], accidentals[c][v + 1]);
        swapped = true;
      }
    }
  }
}
