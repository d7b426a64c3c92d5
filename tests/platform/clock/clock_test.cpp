// The virtual clock's exact waits, the tick count, and the real clock's timeline.
#include "platform/clock/real_clock.h"
#include "platform/clock/virtual_clock.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// These tests check three things: the virtual clock's timeline, the conversion of a time of day
// into ticks, and the deadlines that the real clock computes for its waits. The virtual clock
// moves only by the waits it is given, so its results are compared exactly. For the real clock,
// useFakeTime replaces the time source and both ways of waiting, and the tests then read back the
// deadline that lateHook received. The fake time lives in variables shared by the tests, so each
// test sets what it relies on before it waits.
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
  // 100 ms before midnight is 1.82 ticks before the day's 1'572'480, so the count is 1'572'478.
  // Waiting 100 ms lands on midnight exactly and gives 0, and 55 ms more is 1.001 ticks.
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

// The real clock's timeline on a time of the test's own: the hook wakes hookLateUs after each
// deadline, as a loaded machine's sleeps do.
std::int64_t fakeNowUs = 0;
std::int64_t lastDeadline = 0;
std::int64_t hookLateUs = 0;
// The maximum keeps time from running backwards when the deadline has already passed.
void lateHook(std::int64_t deadlineUs) {
  lastDeadline = deadlineUs;
  fakeNowUs = std::max(fakeNowUs, deadlineUs + hookLateUs);
}

void useFakeTime(RealClock &clock) {
  fakeNowUs = 1'000'000'000;
  clock.nowUs = [] { return fakeNowUs; };
  clock.sleepUntil = [](std::int64_t deadlineUs) { fakeNowUs = std::max(fakeNowUs, deadlineUs); };
  clock.serveWhileWaiting = lateHook;
}

TEST(RealClock, EachWaitEndsAtThePreviousDeadlinePlusItsLengthUntilFarBehind) {
  struct Case {
    std::int64_t lateUs;
    bool rejoins; // the second wait starts from the clock, not from the first deadline
  };
  const Case cases[] = {
      {0, false},
      {3'000, false},
      {RealClock::resyncAfterUs, false},
      {RealClock::resyncAfterUs + 1, true},
      {RealClock::resyncAfterUs + 20'000, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.lateUs);
    RealClock clock;
    useFakeTime(clock);
    hookLateUs = c.lateUs;
    const std::int64_t start = clock.timelineUs();
    clock.waitMs(10);
    EXPECT_EQ(lastDeadline, start + 10'000);
    // Lateness up to and including resyncAfterUs is absorbed: waking 3 ms late still leaves the
    // second deadline at start + 20'000, so that wait lasts only 7 ms.
    EXPECT_EQ(clock.timelineUs(), c.rejoins ? fakeNowUs : start + 10'000);
    clock.waitMs(10);
    EXPECT_EQ(lastDeadline, c.rejoins ? start + 10'000 + c.lateUs + 10'000 : start + 20'000);
  }
}

TEST(RealClock, NonPositiveWaitsReturnAtOnce) {
  RealClock clock;
  useFakeTime(clock);
  lastDeadline = 0;
  const std::int64_t start = clock.timelineUs();
  clock.waitMs(0);
  clock.waitMs(-1);
  EXPECT_EQ(clock.timelineUs(), start);
  EXPECT_EQ(lastDeadline, 0) << "no wait was served";
}

TEST(RealClock, AWaitOnTheSteadyClockLastsAtLeastItsLength) {
  RealClock clock;
  const std::int64_t before = steadyNowUs();
  clock.waitMs(2);
  EXPECT_GE(steadyNowUs(), before + 2'000);
}

} // namespace
