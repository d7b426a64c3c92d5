// The virtual clock's exact waits, the tick count, and the real clock's timeline.
#include "platform/clock/real_clock.h"
#include "platform/clock/virtual_clock.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(VirtualClock, WaitsAdvanceExactlyAndNonPositiveWaitsNotAtAll) {
  VirtualClock clock;
  clock.waitMs(652);
  EXPECT_EQ(clock.timelineUs(), 652'000);
  clock.waitMs(0);
  clock.waitMs(-30);
  EXPECT_EQ(clock.timelineUs(), 652'000);
  clock.waitMs(32767);
  EXPECT_EQ(clock.timelineUs(), 652'000 + 32'767'000);
}

TEST(BiosTicks, CountEighteenPointTwoASecondFromMidnightAndWrap) {
  struct Case {
    std::int64_t timeOfDayUs;
    std::uint32_t ticks;
  };
  const Case cases[] = {
      {0, 0},
      {54'900, 0}, // a tick lasts 1/18.2 s = 54.945 ms
      {54'946, 1},
      {1'000'000, 18},
      {10'000'000, 182},
      {3'600'000'000, 65520},
      {microsecondsPerDay - 1, 1'572'479}, // the last tick before midnight
  };
  for (const Case &c : cases)
    EXPECT_EQ(biosTicksAt(c.timeOfDayUs), c.ticks) << c.timeOfDayUs;

  VirtualClock clock;
  clock.timeOfDayAtZeroUs = microsecondsPerDay - 100'000;
  EXPECT_EQ(clock.biosTickCount(), 1'572'478u);
  clock.waitMs(100);
  EXPECT_EQ(clock.biosTickCount(), 0u);
  clock.waitMs(55);
  EXPECT_EQ(clock.biosTickCount(), 1u);
}

TEST(RealClock, TickCountIsWithinTheDay) {
  RealClock clock;
  EXPECT_LE(clock.biosTickCount(), biosTicksAt(microsecondsPerDay - 1));
}

// The hook sees each deadline as the previous one plus the wait's length, however late it
// returns, until the program has fallen more than resyncAfterUs behind.
std::int64_t lastDeadline = 0;
std::int64_t hookLateUs = 0;
void lateHook(std::int64_t deadlineUs) {
  lastDeadline = deadlineUs;
  sleepUntilUs(deadlineUs + hookLateUs);
}

TEST(RealClock, EachWaitEndsAtThePreviousDeadlinePlusItsLength) {
  RealClock clock;
  clock.serveWhileWaiting = lateHook;
  hookLateUs = 3'000;
  const std::int64_t start = clock.timelineUs();
  clock.waitMs(10);
  EXPECT_EQ(lastDeadline, start + 10'000);
  clock.waitMs(10);
  EXPECT_EQ(lastDeadline, start + 20'000);
  EXPECT_EQ(clock.timelineUs(), start + 20'000);
  EXPECT_GE(steadyNowUs(), start + 23'000);
}

TEST(RealClock, FallingFarBehindRejoinsTheClock) {
  RealClock clock;
  clock.serveWhileWaiting = lateHook;
  hookLateUs = RealClock::resyncAfterUs + 20'000;
  const std::int64_t start = clock.timelineUs();
  clock.waitMs(1);
  const std::int64_t after = clock.timelineUs();
  EXPECT_GE(after, start + 1'000 + hookLateUs);
  EXPECT_LE(after, steadyNowUs());
}

TEST(RealClock, ShortAndNonPositiveWaitsReturn) {
  RealClock clock;
  const std::int64_t start = clock.timelineUs();
  clock.waitMs(0);
  clock.waitMs(-1);
  EXPECT_EQ(clock.timelineUs(), start);
  clock.waitMs(1);
  EXPECT_GE(steadyNowUs(), start + 1'000);
}

} // namespace
