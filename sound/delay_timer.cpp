#include "sound/delay_timer.h"

#include "platform/clock/clock.h"

std::int32_t passesPerMs = 0;

// The wait sleeps on the clock instead of counting loop passes, so there is nothing to
// measure: one pass lasts one millisecond of the clock.
void calibrateDelay() {
  passesPerMs = 1;
}

// A count of zero or less waits not at all, as a counted loop of no passes would; so does
// every wait before calibration.
void delayMs(std::int16_t ms) {
  const std::int32_t passes = ms * passesPerMs;
  programClock->waitMs(passes);
}
