#include "sound/delay_timer.h"

#include "platform/clock/clock.h"

std::int32_t passesPerMs = 0;

// The wait sleeps on the clock instead of counting loop passes, so there is nothing to
// measure: one pass lasts one millisecond of the clock.
void calibrateDelay() {
  passesPerMs = 1;
}

// A count of zero or less is the single pass of the old loop, which returns at once; so is
// every wait before calibration.
void delayMs(std::int16_t ms) {
  const std::int32_t passes = ms * passesPerMs;
  programClock->waitMs(passes);
}
