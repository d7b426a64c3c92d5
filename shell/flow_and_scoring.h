// The course of a test and its scoring: Start, the automatic play, Again, Play, the
// answers and the reset after the Options dialog.
#pragma once

#include "platform/window/window.h"
#include "resources/resource_ids.h"

#include <cstdint>

struct TestState {
  std::int16_t answered = 1;        // 1 while no question is open
  std::int16_t autoPlayPending = 0; // 1 from Start until the new test has been played
  std::int16_t playMode = 0;        // 1 from Play until the next Start
  std::int16_t wrongAttempts = 0;   // answers judged in the current test so far
  std::int16_t autoPlayDelay = 250; // ms from the new test on screen to its play
  // 1 while an example waits for a whole drawing: set by Start, cleared when it was drawn.
  std::int16_t drawPending[6] = {};
};

struct ScoreCounters {
  std::int16_t testCount = 0;
  std::int16_t correctByAttempt[6] = {}; // slot 5: after five or more wrong answers
  std::int16_t incompleteCount = 0;      // tests started and not yet answered correctly
};

extern TestState testState;
extern ScoreCounters scoreCounters;

// The Start command: id 250 from the button, startKeyId from the keys s and S.
void startTest(HWND mainWindow, int id);
// Run after every WM_DRAWITEM: plays a new test once all six examples are on screen.
void autoPlayCheck(HWND mainWindow);
// Plays the played example under the wait cursor; reports a failed MIDI playback.
void playCurrentExample(HWND mainWindow);
// Again: the examples drawn anew at once, then the played example once more.
void playAgain(HWND mainWindow);
// Play: later choices of an example play it instead of answering.
void enterPlayMode(HWND mainWindow);
// An example button or key 1 to 6 (index 0 to 5): played, judged, or a hint to Start.
void chooseExample(HWND mainWindow, int index);
// After the Options dialog's OK: no test and no scores.
void resetAfterOptions(HWND mainWindow);
