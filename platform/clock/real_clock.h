// The clock of the running program, on std::chrono::steady_clock.
#pragma once

#include "platform/clock/clock.h"
#include "platform/clock/steady_time.h"

#include <cstdint>

class RealClock final : public Clock {
public:
  // Anchors the tick count to the local time of day once; afterwards it follows the
  // monotonic clock, so setting the system time never makes it jump.
  RealClock();
  std::int64_t timelineUs() override;
  std::uint32_t biosTickCount() override;
  // Each wait ends at the previous deadline plus its length, so the beats of a playback keep
  // their spacing however late a sleep wakes.
  void waitMs(std::int32_t ms) override;

  // Installed by the window layer so that repaints are served while the program waits; it
  // returns at (or just before) deadlineUs, a steady_clock time in microseconds.
  // nullptr: a plain sleep.
  void (*serveWhileWaiting)(std::int64_t deadlineUs) = nullptr;

  // The monotonic clock and the sleep on it. A test gives the timeline a time of its own, so
  // that how it follows a late wake-up is exact however loaded the machine is.
  std::int64_t (*nowUs)() = steadyNowUs;
  void (*sleepUntil)(std::int64_t deadlineUs) = sleepUntilUs;

  // The timeline gives up its own count and rejoins the clock when it lags this far behind.
  static constexpr std::int64_t resyncAfterUs = 50'000;

private:
  std::int64_t timeline = 0;
  std::int64_t midnightSteadyUs = 0; // steady_clock time of the last local midnight
};
