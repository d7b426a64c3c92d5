// The main of the window tests: the window system runs for the whole test program.
#include "platform/window/window.h"
#include "platform/window/window_probes.h"

#include <gtest/gtest.h>

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display.
  if (GTEST_FLAG_GET(list_tests))
    return RUN_ALL_TESTS();
  startWindowSystem(argc, argv);
  // The tests drive Qt directly, from their first line.
  finishWindowSystemStart();
  const int result = RUN_ALL_TESTS();
  stopWindowSystem();
  return result;
}
