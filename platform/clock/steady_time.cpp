#include "platform/clock/steady_time.h"

#include <chrono>
#include <sys/prctl.h>
#include <thread>

std::int64_t steadyNowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void sleepUntilUs(std::int64_t deadlineUs) {
  // The kernel's default timer slack (50 us) would add to every wake-up; the waits carry
  // the rhythm, so ask for exact wake-ups. It applies to the calling thread only.
  static thread_local const bool slackSet = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
  (void)slackSet;
  std::this_thread::sleep_until(
      std::chrono::steady_clock::time_point(std::chrono::microseconds(deadlineUs)));
}
