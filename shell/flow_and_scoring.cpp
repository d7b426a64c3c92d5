/*
 * Carries a test from Start to its score. startTest makes the examples, marks all six for drawing
 * and opens the question; autoPlayCheck waits until those marks are cleared, then plays;
 * chooseExample plays or judges a choice according to the mode. testState holds the phase and
 * scoreCounters the tallies, and a change to the tallies is followed by repaintScorecard.
 */
#include "shell/flow_and_scoring.h"

#include "generation/generator.h"
#include "shell/main_window.h"
#include "shell/scorecard.h"
#include "shell/start_up.h"
#include "sound/delay_timer.h"
#include "sound/mpu401_port.h"
#include "sound/playback.h"
#include "sound/sound_settings.h"

TestState testState;
ScoreCounters scoreCounters;

namespace {

// The scorecard's handle is kept in the main window's extra bytes; null means there is none to
// repaint.
void repaintScorecard(HWND mainWindow) {
  const auto scorecard = reinterpret_cast<HWND>(GetWindowLong(mainWindow, scorecardWindowWord));
  if (scorecard != nullptr)
    InvalidateRect(scorecard, nullptr, false);
}

// Indexes of buttonEnabled.
constexpr int againIndex = 1;
constexpr int scoreIndex = 2;
constexpr int playIndex = 3;

// Sets the stored flag and the real button together so that the two cannot disagree.
void setCommandEnabled(int index, HWND button, std::int16_t enabled) {
  buttonEnabled[index] = enabled;
  EnableWindow(button, enabled != 0);
}

} // namespace

void startTest(HWND mainWindow, int id) {
  testState.answered = 1;
  testState.playMode = 0;
  SetWindowText(statusLine, " ");
  // A generator that gave up would leave a half-made test on the staves: make another.
  while (!generateTest(programRandom)) {
  }
  testState.autoPlayPending = 1;
  for (int i = 0; i < 6; ++i) {
    testState.drawPending[i] = 1;
    ShowWindow(exampleButtons[i], SW_SHOWNA);
  }
  setCommandEnabled(againIndex, againButton, 1);
  setCommandEnabled(playIndex, playButton, 1);
  setCommandEnabled(scoreIndex, scoreButton, 1);
  SetWindowText(statusLine, id == startKeyId ? useKeysText : clickExampleText);
  ++scoreCounters.testCount;
  // A test counts as incomplete from its start, and the right answer takes it off again: three
  // tests started and two solved leave 1.
  ++scoreCounters.incompleteCount;
  testState.answered = 0;
  testState.wrongAttempts = 0;
  repaintScorecard(mainWindow);
}

void autoPlayCheck(HWND mainWindow) {
  if (testState.autoPlayPending == 0)
    return;
  for (std::int16_t pending : testState.drawPending)
    if (pending != 0)
      return;
  // The wait puts the six on screen first, so the delay counts from when they are seen.
  delayMs(testState.autoPlayDelay);
  // Cleared before the playback, so that a later call returns at its first test and the example is
  // not played automatically twice.
  testState.autoPlayPending = 0;
  playCurrentExample(mainWindow);
}

void playCurrentExample(HWND mainWindow) {
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  if (!playExample(soundSettings.outputMode))
    showMidiInterrupted(mainWindow);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

void playAgain(HWND mainWindow) {
  InvalidateRect(mainWindow, nullptr, false);
  UpdateWindow(mainWindow);
  playCurrentExample(mainWindow);
}

void enterPlayMode(HWND) {
  SetWindowText(statusLine, playModeText);
  testState.playMode = 1;
}

void chooseExample(HWND mainWindow, int index) {
  // Tested before answered, so play mode also works while a question is open. The choice replaces
  // playedExample, which is otherwise the right answer, and nothing is scored; Again then repeats
  // the example chosen last.
  if (testState.playMode == 1) {
    testSet.playedExample = static_cast<std::int16_t>(index);
    playCurrentExample(mainWindow);
    return;
  }
  if (testState.answered == 1) {
    SetWindowText(statusLine, selectStartText);
    return;
  }
  if (index == testSet.playedExample) {
    // The slot is the number of wrong answers before the right one: 0 when right at once, 2 after
    // two errors, and 5 after five or more.
    ++scoreCounters.correctByAttempt[testState.wrongAttempts < 5 ? testState.wrongAttempts : 5];
    --scoreCounters.incompleteCount;
    SetWindowText(statusLine, correctText);
    repaintScorecard(mainWindow);
    testState.answered = 1;
  } else {
    SetWindowText(statusLine, wrongText);
  }
  // Runs after right and wrong answers alike, and stops at the type's maximum instead of
  // overflowing; startTest sets it back to 0.
  if (testState.wrongAttempts < INT16_MAX)
    ++testState.wrongAttempts;
}

// Clears the test and its scores together. One loop index serves both the six examples and the six
// slots of correctByAttempt, so the two sizes must stay equal.
void resetAfterOptions(HWND mainWindow) {
  for (int i = 0; i < 6; ++i) {
    for (int c = 0; c < maxColumns; ++c) {
      testSet.columnX[c] = 0;
      for (int v = 0; v < maxVoices; ++v) {
        testSet.exampleSteps[i][c][v] = 0;
        testSet.exampleAccidentals[i][c][v] = 0;
      }
    }
    ShowWindow(exampleButtons[i], SW_SHOWNA);
    scoreCounters.correctByAttempt[i] = 0;
  }
  testSet.keySignature = 0;
  scoreCounters.testCount = 0;
  testState.wrongAttempts = 0;
  scoreCounters.incompleteCount = 0;
  // The cleared test cannot be answered or played from: close the question, leave play mode.
  testState.answered = 1;
  testState.playMode = 0;
  // With the test cleared there is nothing to play; startTest enables both buttons again.
  setCommandEnabled(againIndex, againButton, 0);
  setCommandEnabled(playIndex, playButton, 0);
  SetWindowText(statusLine, selectStartText);
  repaintScorecard(mainWindow);
}
