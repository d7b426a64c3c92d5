// The program's time: the BIOS tick count and blocking waits on one timeline. The program
// installs the real clock, tests and the tool a virtual one; the logic reaches it only
// through programClock.
#pragma once

#include <cstdint>

class Clock {
public:
  virtual ~Clock() = default;
  // Now on the program's timeline in microseconds: where the last wait ended, unless the
  // program has fallen far behind since. Port devices stamp their sound events with it.
  virtual std::int64_t timelineUs() = 0;
  // The BIOS tick count: 18.2 ticks a second since midnight, wrapping to 0 at midnight.
  virtual std::uint32_t biosTickCount() = 0;
  // Blocks for ms milliseconds counted from timelineUs(); ms <= 0 returns at once.
  virtual void waitMs(std::int32_t ms) = 0;
};

// Set by app/, the tool or a test before the first wait.
extern Clock *programClock;

inline constexpr std::int64_t microsecondsPerDay = 86'400'000'000;

// The tick count at a time of day, microseconds since midnight in 0..microsecondsPerDay.
constexpr std::uint32_t biosTicksAt(std::int64_t sinceMidnightUs) {
  return static_cast<std::uint32_t>(sinceMidnightUs * 182 / 10'000'000);
}
