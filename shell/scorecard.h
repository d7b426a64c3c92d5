// The scorecard: a small captioned pop-up showing the score counters in five labelled rows,
// with its own menu to reset them, hide it, or open its help text.
#pragma once

#include "platform/window/window.h"

// The main window's word that holds the scorecard, 0 while there is none, and the
// scorecard's word that holds the main window.
inline constexpr int scorecardWindowWord = 0;
inline constexpr int scorecardOwnerWindowWord = 0;

inline constexpr int scoreLabelSize = 50;
// The row labels, loaded each time a scorecard is made.
extern char scoreRowLabels[5][scoreLabelSize];

// Makes the scorecard, hidden, and links it with the main window; true when it was made.
bool openScorecard(HINSTANCE instance, HWND mainWindow);
// The Score command: the scorecard made on first use, then brought to the front and shown.
void showScorecard(HWND mainWindow);

LRESULT SCOREWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
