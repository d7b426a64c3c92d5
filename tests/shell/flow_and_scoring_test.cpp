// The course of a test with real widgets: Start, the automatic play, the answers and the
// counters, Again, Play, the reset after Options, silence and a failing MIDI interface.
#include "notation/describe_example.h"
#include "notation/draw_example.h"
#include "tests/shell/program_fixture.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

int messageBoxes = 0;
bool boxUnderWaitCursor = false;

int countMessageBox(HWND, const char *, const char *, UINT) {
  ++messageBoxes;
  boxUnderWaitCursor = waitCursorShown();
  return IDOK;
}

class TestFlow : public ProgramFixture {
protected:
  void SetUp() override {
    start(true);
    showMessageBox = countMessageBox;
    messageBoxes = 0;
    soundSettings.outputMode = outputMidi;
    sink.events.clear();
    sink.underWaitCursor.clear();
  }

  void click(HWND button) {
    QTest::mouseClick(widgetOf(button), Qt::LeftButton);
    pump();
  }

  static std::string status() {
    return qobject_cast<QLabel *>(widgetOf(statusLine))->text().toStdString();
  }
  // Note-ons sent through the MPU-401 so far: two per playback of a default test.
  int noteOns() const {
    return static_cast<int>(std::count_if(sink.events.begin(), sink.events.end(), [](auto &e) {
      return e.kind == SoundEvent::midiByte && (e.byte & 0xF0) == 0x90;
    }));
  }
  static int wrongExample() { return (testSet.playedExample + 1) % 6; }
};

TEST_F(TestFlow, StartDrawsAndPlaysTheNewTestOnce) {
  const std::int64_t before = virtualClock.timelineUs();
  click(startButton);
  EXPECT_EQ(status(), "CLICK ONE OF THE EXAMPLES");
  EXPECT_EQ(noteOns(), 2);
  // The automatic play starts a quarter of a second after the six are on screen.
  const auto firstNote = std::find_if(sink.events.begin(), sink.events.end(),
                                      [](auto &e) { return e.kind == SoundEvent::midiByte; });
  EXPECT_GE(firstNote->timeUs - before, 250'000);
  for (std::int16_t pending : testState.drawPending)
    EXPECT_EQ(pending, 0);
  EXPECT_EQ(testState.autoPlayPending, 0);
  EXPECT_EQ(testState.answered, 0);
  EXPECT_EQ(scoreCounters.testCount, 1);
  EXPECT_EQ(scoreCounters.incompleteCount, 1);
  for (HWND button : {againButton, scoreButton, playButton})
    EXPECT_TRUE(widgetOf(button)->isEnabled());
  // Drawn again later, the examples start no second playback.
  InvalidateRect(main, nullptr, false);
  pump();
  EXPECT_EQ(noteOns(), 2);
}

TEST_F(TestFlow, StartByKeyAsksForKeys) {
  type(Qt::Key_S);
  EXPECT_EQ(status(), "USE KEYS 1-6 FOR ANSWER");
  EXPECT_EQ(noteOns(), 2);
}

TEST_F(TestFlow, TheAutomaticPlayWaitsForAllSixDrawings) {
  startTest(main, 250); // the examples are asked for, not yet drawn
  EXPECT_EQ(testState.autoPlayPending, 1);
  for (int i = 0; i < 5; ++i) {
    testState.drawPending[i] = 0;
    autoPlayCheck(main);
  }
  EXPECT_EQ(noteOns(), 0);
  pump(); // the last drawing completes the test
  EXPECT_EQ(noteOns(), 2);
}

TEST_F(TestFlow, AMinimisedWindowHoldsTheAutomaticPlayBackUntilItIsDrawn) {
  widgetOf(main)->showMinimized();
  pump();
  type(Qt::Key_S);
  pump();
  EXPECT_EQ(noteOns(), 0);
  EXPECT_EQ(testState.autoPlayPending, 1);
  widgetOf(main)->showNormal();
  pump();
  EXPECT_EQ(noteOns(), 2);
}

// Again while minimised draws nothing, so it plays once and the automatic play still waits
// for the drawing of the six.
TEST_F(TestFlow, AgainWhileMinimisedPlaysOnceAndTheAutomaticPlayWaitsForTheDrawing) {
  widgetOf(main)->showMinimized();
  pump();
  type(Qt::Key_S);
  type(Qt::Key_A);
  EXPECT_EQ(noteOns(), 2);
  EXPECT_EQ(testState.autoPlayPending, 1);
  widgetOf(main)->showNormal();
  pump();
  EXPECT_EQ(noteOns(), 4);
  EXPECT_EQ(testState.autoPlayPending, 0);
}

TEST_F(TestFlow, AStartBeforeTheAutomaticPlayRenewsTheWait) {
  startTest(main, 250);
  startTest(main, 250);
  pump();
  EXPECT_EQ(noteOns(), 2); // the second test, once
  EXPECT_EQ(scoreCounters.testCount, 2);
  EXPECT_EQ(scoreCounters.incompleteCount, 2);
}

TEST_F(TestFlow, TheStateTableDecidesWhatAChoiceDoes) {
  // No test yet: a hint, nothing counted.
  type(Qt::Key_4);
  EXPECT_EQ(status(), "SELECT Start FOR NEW TEST");
  EXPECT_EQ(scoreCounters.testCount, 0);
  // Question open: judged.
  click(startButton);
  click(exampleButtons[wrongExample()]);
  EXPECT_EQ(status(), "WRONG.......");
  EXPECT_EQ(testState.wrongAttempts, 1);
  click(exampleButtons[testSet.playedExample]);
  EXPECT_EQ(status(), "CORRECT !!!!");
  EXPECT_EQ(scoreCounters.correctByAttempt[1], 1);
  EXPECT_EQ(scoreCounters.incompleteCount, 0);
  // Answered: a hint again, no counter moves.
  click(exampleButtons[testSet.playedExample]);
  EXPECT_EQ(status(), "SELECT Start FOR NEW TEST");
  EXPECT_EQ(scoreCounters.correctByAttempt[1], 1);
  // Play mode: every choice is played, none is judged; Start ends it.
  click(playButton);
  EXPECT_EQ(status(), "NOW IN PLAY MODE");
  const int before = noteOns();
  type(Qt::Key_3);
  EXPECT_EQ(testSet.playedExample, 2);
  EXPECT_EQ(noteOns(), before + 2);
  EXPECT_EQ(status(), "NOW IN PLAY MODE");
  click(startButton);
  EXPECT_EQ(testState.playMode, 0);
  EXPECT_EQ(scoreCounters.testCount, 2);
}

TEST_F(TestFlow, ACorrectAnswerLandsInTheSlotOfItsWrongAttempts) {
  for (int wrong = 0; wrong <= 7; ++wrong) {
    click(startButton);
    for (int w = 0; w < wrong; ++w)
      chooseExample(main, wrongExample()); // the same wrong example counts each time
    chooseExample(main, testSet.playedExample);
  }
  const std::int16_t expected[6] = {1, 1, 1, 1, 1, 3};
  for (int slot = 0; slot < 6; ++slot)
    EXPECT_EQ(scoreCounters.correctByAttempt[slot], expected[slot]) << slot;
  EXPECT_EQ(scoreCounters.testCount, 8);
  EXPECT_EQ(scoreCounters.incompleteCount, 0);
}

TEST_F(TestFlow, AnUnansweredTestStaysIncomplete) {
  click(startButton);
  click(playButton); // the open question can no longer be answered
  chooseExample(main, testSet.playedExample);
  click(startButton);
  EXPECT_EQ(scoreCounters.testCount, 2);
  EXPECT_EQ(scoreCounters.incompleteCount, 2);
}

TEST_F(TestFlow, AgainBeforeTheAutomaticPlaySoundsTwice) {
  startTest(main, 250);
  playAgain(main);
  EXPECT_EQ(noteOns(), 4);
  pump();
  EXPECT_EQ(noteOns(), 4);
  click(againButton);
  EXPECT_EQ(noteOns(), 6);
}

TEST_F(TestFlow, BeforeTheFirstTestTheKeysReachAgainAndPlay) {
  type(Qt::Key_A); // the all-zero test, example 0
  EXPECT_EQ(noteOns(), 2);
  type(Qt::Key_P);
  type(Qt::Key_6);
  EXPECT_EQ(testSet.playedExample, 5);
  EXPECT_EQ(noteOns(), 4);
}

// The chosen example has its dotted focus frame before its first note sounds.
TEST_F(TestFlow, TheChosenExampleIsFramedBeforeItSounds) {
  click(startButton);
  click(playButton);
  for (int index : {3, 1}) {
    bool heard = false;
    bool framed = false;
    sink.watch = [&] {
      if (heard)
        return;
      heard = true;
      int width = 0, height = 0;
      const std::uint8_t *pixels = ownerDrawPixels(exampleButtons[index], &width, &height);
      framed = pixels != nullptr && std::count(pixels, pixels + width, 0) > width / 3;
    };
    click(exampleButtons[index]);
    sink.watch = nullptr;
    EXPECT_TRUE(heard) << index;
    EXPECT_TRUE(framed) << index;
  }
}

TEST_F(TestFlow, EveryPlaybackRunsUnderTheWaitCursorAndTheArrowComesBack) {
  click(startButton); // the automatic play
  click(againButton);
  click(playButton);
  type(Qt::Key_2);
  ASSERT_EQ(noteOns(), 6);
  for (bool underWait : sink.underWaitCursor)
    EXPECT_TRUE(underWait);
  EXPECT_FALSE(waitCursorShown());
  // A failed playback: its message under the wait cursor, the arrow after it.
  sink.hasMidi = false;
  click(againButton);
  ASSERT_EQ(messageBoxes, 1);
  EXPECT_TRUE(boxUnderWaitCursor);
  EXPECT_FALSE(waitCursorShown());
}

TEST_F(TestFlow, SilentModeMakesNoSoundAndJudgesAsUsual) {
  soundSettings.outputMode = outputSilent;
  click(startButton);
  click(againButton);
  click(exampleButtons[testSet.playedExample]);
  EXPECT_TRUE(sink.events.empty());
  EXPECT_EQ(messageBoxes, 0);
  EXPECT_EQ(status(), "CORRECT !!!!");
}

TEST_F(TestFlow, AFailingInterfaceIsReportedOncePerPlaybackAndChangesNothing) {
  sink.hasMidi = false; // the card stops answering
  click(startButton);
  EXPECT_EQ(messageBoxes, 1);
  const TestState state = testState;
  const ScoreCounters counters = scoreCounters;
  click(againButton);
  EXPECT_EQ(messageBoxes, 2);
  EXPECT_EQ(soundSettings.outputMode, outputMidi);
  EXPECT_EQ(testState.answered, state.answered);
  EXPECT_EQ(testState.wrongAttempts, state.wrongAttempts);
  EXPECT_EQ(scoreCounters.testCount, counters.testCount);
  EXPECT_EQ(scoreCounters.incompleteCount, counters.incompleteCount);
  EXPECT_EQ(status(), "CLICK ONE OF THE EXAMPLES");
}

TEST_F(TestFlow, TheResetAfterOptionsClosesTheQuestionAndClearsTheTest) {
  click(startButton);
  click(startButton);
  chooseExample(main, testSet.playedExample);
  click(startButton);
  click(playButton);
  resetAfterOptions(main);
  pump();
  EXPECT_EQ(status(), "SELECT Start FOR NEW TEST");
  EXPECT_FALSE(widgetOf(againButton)->isEnabled());
  EXPECT_FALSE(widgetOf(playButton)->isEnabled());
  EXPECT_TRUE(widgetOf(scoreButton)->isEnabled());
  EXPECT_EQ(testSet.keySignature, 0);
  for (std::int16_t x : testSet.columnX)
    EXPECT_EQ(x, 0);
  EXPECT_EQ(scoreCounters.testCount, 0);
  EXPECT_EQ(scoreCounters.incompleteCount, 0);
  for (std::int16_t slot : scoreCounters.correctByAttempt)
    EXPECT_EQ(slot, 0);
  // The old played example is no longer an answer, and play mode is over.
  const int before = noteOns();
  chooseExample(main, testSet.playedExample);
  EXPECT_EQ(status(), "SELECT Start FOR NEW TEST");
  EXPECT_EQ(scoreCounters.incompleteCount, 0);
  EXPECT_EQ(scoreCounters.correctByAttempt[0], 0);
  EXPECT_EQ(noteOns(), before);
}

// What a screen reader is told: each example's number and its music in words, renewed by every
// whole drawing, and the status line as a status bar whose name and text are its text, with a
// notification that tells of every new one.
TEST_F(TestFlow, ScreenReadersHearTheExamplesAndTheStatusLine) {
  auto accessible = [](HWND window, QAccessible::Text what) {
    return QAccessible::queryAccessibleInterface(widgetOf(window))->text(what).toStdString();
  };
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(accessible(exampleButtons[i], QAccessible::Name), "Example " + std::to_string(i + 1));
    EXPECT_EQ(accessible(exampleButtons[i], QAccessible::Description),
              "No example yet: press Start for a test.");
  }
  QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(widgetOf(statusLine));
  EXPECT_EQ(bar->role(), QAccessible::StatusBar);
  ASSERT_EQ(bar->childCount(), 1);
  QAccessibleInterface *status = bar->child(0);
  EXPECT_EQ(status->role(), QAccessible::Notification);

  click(startButton);
  EXPECT_EQ(status->text(QAccessible::Name).toStdString(), "CLICK ONE OF THE EXAMPLES");
  EXPECT_EQ(bar->text(QAccessible::Name).toStdString(), "CLICK ONE OF THE EXAMPLES");
  ASSERT_NE(bar->textInterface(), nullptr);
  EXPECT_EQ(bar->textInterface()->text(0, bar->textInterface()->characterCount()),
            QStringLiteral("CLICK ONE OF THE EXAMPLES"));
  int start = -1, end = -1;
  EXPECT_EQ(bar->textInterface()->textAtOffset(3, QAccessible::LineBoundary, &start, &end),
            QStringLiteral("CLICK ONE OF THE EXAMPLES"));
  EXPECT_EQ(start, 0);
  std::string described[6];
  for (int i = 0; i < 6; ++i) {
    char expected[exampleDescriptionSize];
    describeExample(i, expected, exampleDescriptionSize);
    described[i] = accessible(exampleButtons[i], QAccessible::Description);
    EXPECT_EQ(described[i], expected) << i;
    EXPECT_EQ(described[i].rfind("Treble clef, ", 0), 0U) << described[i];
  }
  // The six examples differ, and so do their descriptions.
  std::sort(std::begin(described), std::end(described));
  EXPECT_EQ(std::unique(std::begin(described), std::end(described)), std::end(described));

  resetAfterOptions(main);
  pump();
  EXPECT_EQ(accessible(exampleButtons[2], QAccessible::Description),
            "No example yet: press Start for a test.");
  EXPECT_EQ(status->text(QAccessible::Name).toStdString(), "SELECT Start FOR NEW TEST");
}

} // namespace
