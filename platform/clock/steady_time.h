// The one monotonic time of the program: the timeline, the waits and the audio device's
// callbacks all count in microseconds of std::chrono::steady_clock.
#pragma once

#include <cstdint>

// steady_clock's now in microseconds.
std::int64_t steadyNowUs();

// Sleeps until deadlineUs (steady_clock microseconds) without spinning the processor;
// returns at once when it has passed.
void sleepUntilUs(std::int64_t deadlineUs);
