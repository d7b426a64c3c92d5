// The scorecard window.
#include "shell/scorecard.h"

#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "shell/display_metrics.h"
#include "shell/flow_and_scoring.h"
#include "shell/start_up.h"
#include "shell/text_window.h"

#include <cstdio>

char scoreRowLabels[5][scoreLabelSize];

namespace {

// The five string ids must be consecutive from idsScoreTestCount, in the same order as the values
// in paintRows, because a label and its number are matched by row alone.
void loadRowLabels() {
  for (int row = 0; row < 5; ++row)
    LoadString(programModule, static_cast<UINT>(idsScoreTestCount + row), scoreRowLabels[row],
               scoreLabelSize);
}

void paintRows(HWND window) {
  const ScoreCounters &s = scoreCounters;
  // The fourth row adds up slots 2 to 5. With slots 4, 2, 1, 0, 1, 0 the three middle rows show 4,
  // 2 and 2.
  const std::int16_t values[5] = {
      s.testCount,
      s.correctByAttempt[0],
      s.correctByAttempt[1],
      static_cast<std::int16_t>(s.correctByAttempt[2] + s.correctByAttempt[3] +
                                s.correctByAttempt[4] + s.correctByAttempt[5]),
      s.incompleteCount,
  };
  PAINTSTRUCT paint;
  // BeginPaint and EndPaint must stay paired: they mark the window as painted, and without them
  // WM_PAINT would keep coming.
  HDC dc = BeginPaint(window, &paint);
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  // Counting from 1 leaves one blank line at the top; with a line height of 16 the rows start at
  // 16, 32, 48, 64 and 80.
  for (int row = 1; row <= 5; ++row) {
    const int y = row * displayMetrics.lineHeight;
    char text[60];
    int length = std::snprintf(text, sizeof text, "%s", scoreRowLabels[row - 1]);
    TextOut(dc, displayMetrics.charWidth, y, text, length);
    // Right-aligned in five places; the blanks after it cover a longer number painted before.
    length = std::snprintf(text, sizeof text, "%5d  ", values[row - 1]);
    TextOut(dc, 50 * displayMetrics.charWidth, y, text, length);
  }
  EndPaint(window, &paint);
}

// Clears the counts and the wrong attempts of the current question together, so that a question
// still open goes on with no wrong answer held against it.
void resetCounters(HWND window) {
  scoreCounters.incompleteCount = 0;
  testState.wrongAttempts = 0;
  scoreCounters.testCount = 0;
  for (std::int16_t &slot : scoreCounters.correctByAttempt)
    slot = 0;
  // A question still open is a test of the new count, so that its correct answer later keeps
  // the counts adding up instead of taking the incomplete tests below zero.
  if (testState.answered == 0) {
    scoreCounters.testCount = 1;
    scoreCounters.incompleteCount = 1;
  }
  // No erasing is needed, as paintRows writes over its own earlier text; this avoids a flicker.
  InvalidateRect(window, nullptr, false);
}

} // namespace

bool openScorecard(HINSTANCE instance, HWND mainWindow) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  char caption[60];
  LoadString(instance, idsScorecard, caption, 60);
  const std::int16_t charWidth = displayMetrics.charWidth;
  const auto width = static_cast<std::int16_t>(58 * charWidth);
  const auto height = static_cast<std::int16_t>(10 * displayMetrics.lineHeight);
  // Without WS_VISIBLE it stays hidden until showScorecard. It has no parent either, so the two
  // windows find each other only through the words set below.
  HWND scorecard = CreateWindow("ScoreWClass", caption, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                static_cast<std::int16_t>((screenWidth - width) / 2),
                                static_cast<std::int16_t>(screenHeight / 4), width, height, nullptr,
                                nullptr, instance, nullptr);
  if (scorecard == nullptr)
    return false;
  SetWindowLong(mainWindow, scorecardWindowWord, reinterpret_cast<LONG>(scorecard));
  SetWindowLong(scorecard, scorecardOwnerWindowWord, reinterpret_cast<LONG>(mainWindow));
  return true;
}

void showScorecard(HWND mainWindow) {
  auto scorecard = reinterpret_cast<HWND>(GetWindowLong(mainWindow, scorecardWindowWord));
  if (scorecard == nullptr) {
    openScorecard(programModule, mainWindow);
    // openScorecard returns only success or failure, so the new handle is read back from the word
    // it filled.
    scorecard = reinterpret_cast<HWND>(GetWindowLong(mainWindow, scorecardWindowWord));
  }
  BringWindowToTop(scorecard);
  ShowWindow(scorecard, SW_SHOWNORMAL);
}

LRESULT SCOREWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Still null during WM_CREATE, which arrives inside CreateWindow before openScorecard has set
  // the word, so that case must not use it.
  const auto owner = reinterpret_cast<HWND>(GetWindowLong(window, scorecardOwnerWindowWord));
  switch (message) {
  case WM_CREATE:
    loadRowLabels();
    return 0;
  case WM_PAINT:
    paintRows(window);
    return 0;
  case WM_COMMAND:
    switch (wParam) {
    case cmdScoreReset:
      resetCounters(window);
      break;
    case cmdScoreHide:
      // Hiding keeps the window and its link, so the next Score command just shows it again.
      // Closing it from the caption destroys it instead.
      ShowWindow(window, SW_HIDE);
      break;
    case cmdScoreHelp:
      // The help gets the main window as its owner, so it is the main window that is disabled
      // meanwhile, not the scorecard.
      openTextWindow(programModule, owner, scoreText, idsScorecardHelp);
      break;
    default:
      break;
    }
    return 0;
  case WM_DESTROY:
    // Clearing the link makes showScorecard build a new window next time instead of using a dead
    // handle.
    SetWindowLong(owner, scorecardWindowWord, 0);
    return 0;
  default:
    return DefWindowProc(window, message, wParam, lParam);
  }
}
