// A clock for tests and the tool: a wait advances time exactly and returns at once.
#pragma once

#include "platform/clock/clock.h"

#include <cstdint>

class VirtualClock final : public Clock {
public:
  std::int64_t nowUs = 0;             // virtual time, 0 at the start
  std::int64_t timeOfDayAtZeroUs = 0; // the time of day at virtual time 0

  std::int64_t timelineUs() override { return nowUs; }
  std::uint32_t biosTickCount() override {
    return biosTicksAt((timeOfDayAtZeroUs + nowUs) % microsecondsPerDay);
  }
  void waitMs(std::int32_t ms) override {
    if (ms > 0)
      nowUs += std::int64_t{ms} * 1000;
  }
};
