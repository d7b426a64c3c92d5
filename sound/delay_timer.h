// The one blocking wait that all sound timing rests on.
#pragma once

#include <cstdint>

// Passes of the wait per millisecond; 0 until calibrateDelay has run.
extern std::int32_t passesPerMs;

// Sets passesPerMs. Start-up calls it twice before the first wait.
void calibrateDelay();

// Blocks for about ms milliseconds on the program's clock; ms <= 0 returns at once.
void delayMs(std::int16_t ms);
