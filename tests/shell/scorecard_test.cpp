// The scorecard with real widgets: made, shown, hidden and closed by the user; its rows after
// known answers, repainted as the counts move; Reset, also during an open question; its Help.
#include "resources/resource_ids.h"
#include "shell/scorecard.h"
#include "tests/platform/window/dialog_driver.h"
#include "tests/shell/help_fixture.h"

#include <QAction>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char *const labels[5] = {
    "Number of tests since start or reset of options:",
    "     Correct on first attempt:",
    "     Correct after two attempts:",
    "     Correct after three or more attempts:",
    "     Number of incomplete tests:",
};

class Scorecard : public PopupFixture {
protected:
  HWND scorecard() const {
    return reinterpret_cast<HWND>(GetWindowLong(main, scorecardWindowWord));
  }

  // The user's menu: Reset, Hide, and Help at the right end of the bar, past a separator.
  void choose(int id) {
    const QList<QAction *> entries = menuBarOf(scorecard())->actions();
    if (id == cmdScoreReset)
      entries[0]->trigger();
    else if (id == cmdScoreHide)
      entries[1]->trigger();
    else
      entries[3]->trigger();
    pump();
  }

  void start() {
    QTest::mouseClick(widgetOf(startButton), Qt::LeftButton);
    pump();
  }
  void answer(int example) { command(main, static_cast<WPARAM>(firstExampleButtonId + example)); }
  void answerAfterWrongs(int wrongs) {
    start();
    for (int i = 0; i < wrongs; ++i)
      answer((testSet.playedExample + 1) % 6);
    answer(testSet.playedExample);
  }

  // The scorecard's painting is the five rows with these values, as formatted for them.
  void expectRows(const std::vector<int> &values) const {
    const std::vector<PaintedTextProbe> painted = paintedTextsOf(scorecard());
    ASSERT_EQ(painted.size(), 10U);
    std::vector<std::string> offered;
    for (int row = 0; row < 5; ++row) {
      const PaintedTextProbe &label = painted[2 * row];
      const PaintedTextProbe &value = painted[2 * row + 1];
      const int y = (row + 1) * displayMetrics.lineHeight;
      EXPECT_EQ(label.text, labels[row]);
      EXPECT_EQ(label.x, displayMetrics.charWidth);
      EXPECT_EQ(label.y, y);
      char formatted[16];
      std::snprintf(formatted, sizeof formatted, "%5d  ", values[static_cast<std::size_t>(row)]);
      EXPECT_EQ(value.text, formatted) << "row " << row + 1;
      EXPECT_EQ(value.x, 50 * displayMetrics.charWidth);
      EXPECT_EQ(value.y, y);
      offered.push_back(std::string(labels[row]) + " " +
                        std::to_string(values[static_cast<std::size_t>(row)]));
    }
    // The same rows for a screen reader, with the current values.
    EXPECT_EQ(offeredLines(scorecard()), offered);
  }

  QPoint firstPlace() const {
    return QPoint((GetSystemMetrics(SM_CXSCREEN) - 58 * displayMetrics.charWidth) / 2,
                  GetSystemMetrics(SM_CYSCREEN) / 4);
  }
};

TEST_F(Scorecard, TheFirstScoreMakesItCentredAQuarterDownLinkedToTheMainWindow) {
  EXPECT_EQ(scorecard(), nullptr);
  type(Qt::Key_C); // the key works before the first test, with the button disabled
  HWND card = scorecard();
  ASSERT_NE(card, nullptr);
  QWidget *frame = widgetOf(card);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(frame->isActiveWindow());
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Scorecard"));
  EXPECT_EQ(frame->pos(), firstPlace());
  EXPECT_EQ(frame->size(), QSize(58 * displayMetrics.charWidth,
                                 10 * displayMetrics.lineHeight - GetSystemMetrics(SM_CYCAPTION)));
  EXPECT_EQ(reinterpret_cast<HWND>(GetWindowLong(card, scorecardOwnerWindowWord)), main);
  QMenuBar *bar = menuBarOf(card);
  ASSERT_EQ(bar->actions().size(), 4);
  EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("&Reset"));
  EXPECT_EQ(bar->actions()[1]->text(), QStringLiteral("H&ide"));
  EXPECT_TRUE(bar->actions()[2]->isSeparator()); // Help stands at the right end
  EXPECT_EQ(bar->actions()[3]->text(), QStringLiteral("&Help"));
  expectRows({0, 0, 0, 0, 0});
  // A second Score makes no second window.
  QTest::mouseClick(widgetOf(scoreButton), Qt::LeftButton);
  pump();
  EXPECT_EQ(scorecard(), card);
  EXPECT_EQ(popups().size(), 1U);
}

TEST_F(Scorecard, TheRowsFollowEveryStartAndCorrectAnswer) {
  command(main, scoreButtonId);
  start();
  expectRows({1, 0, 0, 0, 1});
  answer((testSet.playedExample + 1) % 6);
  expectRows({1, 0, 0, 0, 1});
  answer(testSet.playedExample);
  expectRows({1, 0, 1, 0, 0});
  // After 0, 2, 3, 4, 5 and 7 wrong answers, and one test left open: the fourth row sums
  // the slots from two wrong answers on.
  for (int wrongs : {0, 2, 3, 4, 5, 7})
    answerAfterWrongs(wrongs);
  start();
  expectRows({8, 1, 1, 5, 1});
  EXPECT_EQ(scoreCounters.correctByAttempt[5], 2);
  // An accepted Options dialog clears them, on the scorecard too.
  resetAfterOptions(main);
  pump();
  expectRows({0, 0, 0, 0, 0});
}

TEST_F(Scorecard, HideThenScoreShowsItWhereTheUserLeftIt) {
  command(main, scoreButtonId);
  HWND card = scorecard();
  widgetOf(card)->move(firstPlace() + QPoint(-120, 90));
  const QPoint left = widgetOf(card)->pos();
  choose(cmdScoreHide);
  EXPECT_FALSE(widgetOf(card)->isVisible());
  EXPECT_EQ(scorecard(), card);
  start();
  type(Qt::Key_C);
  EXPECT_EQ(scorecard(), card);
  EXPECT_TRUE(widgetOf(card)->isVisible());
  EXPECT_EQ(widgetOf(card)->pos(), left);
  expectRows({1, 0, 0, 0, 1});
}

TEST_F(Scorecard, CloseThenScoreMakesANewOneAtTheFirstPlaceWithTheSameCounts) {
  command(main, scoreButtonId);
  HWND card = scorecard();
  answerAfterWrongs(1);
  start();
  widgetOf(card)->move(firstPlace() + QPoint(100, 100));
  widgetOf(card)->close();
  pump();
  EXPECT_EQ(widgetOf(card), nullptr);
  EXPECT_EQ(scorecard(), nullptr);
  EXPECT_EQ(scoreCounters.testCount, 2);
  command(main, scoreButtonId);
  ASSERT_NE(scorecard(), nullptr);
  EXPECT_EQ(widgetOf(scorecard())->pos(), firstPlace());
  expectRows({2, 0, 1, 0, 1});
}

TEST_F(Scorecard, ResetClearsTheCountsAndKeepsAnOpenQuestionAsTheFirstTest) {
  command(main, scoreButtonId);
  answerAfterWrongs(0);
  choose(cmdScoreReset);
  expectRows({0, 0, 0, 0, 0});

  start();
  answer((testSet.playedExample + 1) % 6);
  answer((testSet.playedExample + 1) % 6);
  choose(cmdScoreReset);
  expectRows({1, 0, 0, 0, 1});
  EXPECT_EQ(testState.wrongAttempts, 0);
  // Its correct answer now counts as at the first attempt, and the counts add up.
  answer(testSet.playedExample);
  expectRows({1, 1, 0, 0, 0});
}

TEST_F(Scorecard, ItStaysUsableWhileItsHelpHoldsTheMainWindow) {
  command(main, scoreButtonId);
  start();
  choose(cmdScoreHelp);
  choose(cmdScoreHelp);
  EXPECT_EQ(shown("Scorecard Help").size(), 2U);
  EXPECT_FALSE(mainEnabled());
  EXPECT_TRUE(widgetOf(scorecard())->isEnabled());
  // Answers still reach the test, and the scorecard shows them.
  answer(testSet.playedExample);
  expectRows({1, 1, 0, 0, 0});
  choose(cmdScoreReset);
  expectRows({0, 0, 0, 0, 0});
  choose(cmdScoreHide);
  EXPECT_FALSE(widgetOf(scorecard())->isVisible());
  EXPECT_EQ(shown("Scorecard Help").size(), 2U);
}

// The scorecard has no owner: while the Options dialog holds the main window, its Reset and
// Hide are handled at once, inside the dialog's own loop.
TEST_F(Scorecard, ItStaysUsableWhileADialogHoldsTheMainWindow) {
  command(main, scoreButtonId);
  start();
  start();
  ASSERT_EQ(scoreCounters.testCount, 2);
  // The menu's entries are triggered as a click would, without running the main loop.
  auto entry = [this](int index) { return menuBarOf(scorecard())->actions()[index]; };
  DialogDriver driver({
      [&](HWND) { entry(0)->trigger(); },
      [&](HWND) {
        EXPECT_EQ(scoreCounters.testCount, 1); // the open question, counted anew
        EXPECT_EQ(scoreCounters.incompleteCount, 1);
        entry(1)->trigger();
      },
      [this](HWND dialog) {
        EXPECT_FALSE(widgetOf(scorecard())->isVisible());
        QTest::keyClick(focusIn(dialog), Qt::Key_Escape);
      },
  });
  SendMessage(main, WM_COMMAND, cmdOptions, 0);
  EXPECT_TRUE(driver.allStepsRan());
  EXPECT_FALSE(driver.expired);
  pump();
  EXPECT_EQ(scoreCounters.testCount, 1); // Cancel leaves the counts as Reset made them
}

// The help's painting disables the main window, not the Tempo dialog opened on it before:
// Cancel still ends the dialog.
TEST_F(Scorecard, ADialogOpenBeforeItsHelpStaysUsable) {
  command(main, scoreButtonId);
  // The help comes up inside the dialog's loop; once it has painted, Cancel is clicked.
  QTimer painted;
  bool cancelled = false;
  QObject::connect(&painted, &QTimer::timeout, [&] {
    HWND dialog = activeDialog();
    if (dialog == nullptr || mainEnabled() || cancelled)
      return;
    cancelled = true;
    EXPECT_EQ(shown("Scorecard Help").size(), 1U);
    EXPECT_TRUE(widgetOf(dialog)->isEnabled());
    EXPECT_TRUE(widgetOf(GetDlgItem(dialog, IDCANCEL))->isEnabled());
    QTest::mouseClick(widgetOf(GetDlgItem(dialog, IDCANCEL)), Qt::LeftButton);
  });
  DialogDriver driver({[this, &painted](HWND) {
                        menuBarOf(scorecard())->actions()[3]->trigger();
                        painted.start(2);
                      }},
                      5000);
  SendMessage(main, WM_COMMAND, cmdTempo, 0);
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(driver.expired);
  EXPECT_EQ(activeDialog(), nullptr);
  pump();
  // The activation goes to the help, not back to the disabled main window.
  EXPECT_EQ(QApplication::activeWindow(), widgetOf(shown("Scorecard Help").front()));
  // A dialog opened while the help holds the main window is usable too.
  ASSERT_FALSE(mainEnabled());
  DialogDriver later({[](HWND dialog) {
                       EXPECT_TRUE(widgetOf(dialog)->isEnabled());
                       EXPECT_TRUE(widgetOf(GetDlgItem(dialog, IDCANCEL))->isEnabled());
                       QTest::mouseClick(widgetOf(GetDlgItem(dialog, IDCANCEL)), Qt::LeftButton);
                     }},
                     5000);
  SendMessage(main, WM_COMMAND, cmdTempo, 0);
  EXPECT_TRUE(later.allStepsRan());
  EXPECT_FALSE(later.expired);
  pump();
  // Closing the help gives the main window back.
  command(shown("Scorecard Help").front(), closeWindowButtonId);
  EXPECT_TRUE(mainEnabled());
}

} // namespace
