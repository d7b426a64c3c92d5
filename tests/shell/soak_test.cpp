// The soak: SOAK_CYCLES (default 10 000) rounds of Start, a wrong and a right answer, Again
// and a choice in play mode, through the real window on the virtual clock. Prints the
// resident memory at the start and every 1000 rounds; outside the sanitizers the memory must
// stay flat after the first thousand. Too long for the suite: scripts/soak.sh runs it.
#include "tests/shell/program_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

namespace {

double residentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

class Soak : public ProgramFixture {
protected:
  void SetUp() override {
    start(true);
    soundSettings.outputMode = outputMidi;
  }

  void click(HWND button) {
    QTest::mouseClick(widgetOf(button), Qt::LeftButton);
    pump();
  }

  int noteOns() const {
    return static_cast<int>(std::count_if(sink.events.begin(), sink.events.end(), [](auto &e) {
      return e.kind == SoundEvent::midiByte && (e.byte & 0xF0) == 0x90;
    }));
  }
};

TEST_F(Soak, TenThousandTestsKeepTheMemoryFlat) {
  const char *count = std::getenv("SOAK_CYCLES");
  const int cycles = count != nullptr ? std::atoi(count) : 10'000;
  const double atStart = residentMiB();
  double atFirstThousand = atStart;
  std::printf("cycle %5d: resident %.1f MiB\n", 0, atStart);
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    sink.events.clear();
    sink.underWaitCursor.clear();
    click(startButton); // the automatic play
    click(exampleButtons[(testSet.playedExample + 1) % 6]);
    click(exampleButtons[testSet.playedExample]);
    click(againButton);
    click(playButton);
    type(static_cast<Qt::Key>(Qt::Key_1 + cycle % 6));
    // Three playbacks, the automatic one, Again and the choice, each note once.
    ASSERT_EQ(noteOns(), 3 * testOptions.noteCount * testOptions.voiceCount) << "cycle " << cycle;
    ASSERT_EQ(scoreCounters.testCount, cycle);
    if (cycle % 1000 == 0) {
      const double now = residentMiB();
      std::printf("cycle %5d: resident %.1f MiB\n", cycle, now);
      std::fflush(stdout);
      if (cycle == 1000)
        atFirstThousand = now;
    }
  }
  if (!sanitized && cycles >= 2000) {
    EXPECT_LT(residentMiB() - atFirstThousand, 1.0);
  }
}

} // namespace
