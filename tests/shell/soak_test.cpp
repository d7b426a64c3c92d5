// The soak: SOAK_CYCLES (default 10 000) rounds of Start, a wrong and a right answer, Again
// and a choice in play mode, through the real window on the virtual clock; then
// SOAK_DIALOG_CYCLES (default 5000) rounds that open and close every dialog, the scorecard
// and every help window. Each prints the resident memory at the start and every 1000 rounds;
// outside the sanitizers the memory must stay flat after the first thousand. Too long for
// the suite: scripts/soak.sh runs it.
#include "resources/resource_ids.h"
#include "shell/scorecard.h"
#include "tests/platform/window/dialog_driver.h"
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

// Every window that opens and closes again: the four dialogs, each ended by Escape, the
// scorecard, closed, and the four help windows, each closed by its button.
TEST_F(Soak, OpeningAndClosingEveryWindowKeepsTheMemoryFlat) {
  const char *count = std::getenv("SOAK_DIALOG_CYCLES");
  const int cycles = count != nullptr ? std::atoi(count) : 5000;
  const auto escape = [](HWND dialog) { QTest::keyClick(focusIn(dialog), Qt::Key_Escape); };
  const auto helpWindow = [](const char *caption) -> HWND {
    for (QWidget *widget : QApplication::topLevelWidgets())
      if (widget->isVisible() && widget->windowTitle() == caption)
        if (HWND window = windowOfWidget(widget); window != nullptr && widgetOf(window) == widget)
          return window;
    return nullptr;
  };
  const struct {
    int command;
    const char *help; // the caption of the help window it opens, or null for a dialog
  } windows[] = {
      {cmdOptions, nullptr},
      {cmdTempo, nullptr},
      {cmdHiddenMidi, nullptr},
      {cmdAbout, nullptr},
      {cmdIntroduction, "General Introduction"},
      {cmdKeyboard, "Using the Keyboard"},
      {cmdMidiDetails, "MIDI Details"},
  };
  const double atStart = residentMiB();
  double atFirstThousand = atStart;
  std::printf("window cycle %5d: resident %.1f MiB\n", 0, atStart);
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    for (const auto &w : windows) {
      if (w.help == nullptr) {
        DialogDriver driver({escape});
        SendMessage(main, WM_COMMAND, static_cast<WPARAM>(w.command), 0);
        ASSERT_TRUE(driver.allStepsRan()) << "cycle " << cycle << " command " << w.command;
      } else {
        SendMessage(main, WM_COMMAND, static_cast<WPARAM>(w.command), 0);
        pump();
        HWND help = helpWindow(w.help);
        ASSERT_NE(help, nullptr) << "cycle " << cycle << " " << w.help;
        SendMessage(help, WM_COMMAND, closeWindowButtonId, 0);
      }
      pump();
    }
    SendMessage(main, WM_COMMAND, scoreButtonId, 0);
    pump();
    HWND scorecard = reinterpret_cast<HWND>(GetWindowLong(main, scorecardWindowWord));
    ASSERT_NE(scorecard, nullptr);
    SendMessage(scorecard, WM_COMMAND, cmdScoreHelp, 0);
    pump();
    HWND help = helpWindow("Scorecard Help");
    ASSERT_NE(help, nullptr) << "cycle " << cycle;
    SendMessage(help, WM_COMMAND, closeWindowButtonId, 0);
    DestroyWindow(scorecard);
    pump();
    ASSERT_TRUE(widgetOf(main)->isEnabled()) << "cycle " << cycle;
    if (cycle % 1000 == 0 || cycle == 100) {
      const double now = residentMiB();
      std::printf("window cycle %5d: resident %.1f MiB\n", cycle, now);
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
