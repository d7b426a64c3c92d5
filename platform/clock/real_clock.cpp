/*
 * Keeps a timeline that advances by the requested wait lengths instead of the actual wake-up
 * times, and works out the tick count from a midnight fixed at construction. waitMs moves the
 * timeline to each deadline; timelineUs moves it only to catch up.
 */
#include "platform/clock/real_clock.h"

#include <chrono>
#include <ctime>

RealClock::RealClock() {
  const auto wall = std::chrono::system_clock::now();
  const std::int64_t steady = steadyNowUs();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(wall);
  std::tm local{};
  localtime_r(&seconds, &local);
  const std::int64_t subSecondUs = std::chrono::duration_cast<std::chrono::microseconds>(
                                       wall - std::chrono::system_clock::from_time_t(seconds))
                                       .count();
  const std::int64_t sinceMidnightUs =
      ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * std::int64_t{1'000'000} +
      subSecondUs;
  midnightSteadyUs = steady - sinceMidnightUs;
}

std::int64_t RealClock::timelineUs() {
  const std::int64_t now = nowUs();
  // A wake-up 3 ms late leaves the timeline alone, so the next sleep is 3 ms shorter; at 60 ms
  // behind it jumps to now.
  if (now - timeline > resyncAfterUs)
    timeline = now;
  return timeline;
}

std::uint32_t RealClock::biosTickCount() {
  std::int64_t sinceMidnight = (nowUs() - midnightSteadyUs) % microsecondsPerDay;
  if (sinceMidnight < 0)
    sinceMidnight += microsecondsPerDay;
  return biosTicksAt(sinceMidnight);
}

void RealClock::waitMs(std::int32_t ms) {
  if (ms <= 0)
    return;
  const std::int64_t deadline = timelineUs() + std::int64_t{ms} * 1000;
  if (serveWhileWaiting != nullptr)
    serveWhileWaiting(deadline);
  sleepUntil(deadline);
  timeline = deadline;
}
