// The main window: its procedure, its controls and the lasting state of its buttons.
#pragma once

#include "platform/window/window.h"

#include <cstdint>

extern HWND startButton;
extern HWND againButton;
extern HWND scoreButton;
extern HWND playButton;
extern HWND exitButton;
extern HWND exampleButtons[6];
extern HWND statusLine;

// Enabled state of Start, Again, Score, Play and Exit, in that order; applied by every layout.
extern std::int16_t buttonEnabled[5];

LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Makes the controls as children of window, all at 0, 0 with size 0 x 0.
void createControls(HWND window);

// Asks "Do you really want to exit ?"; true to end the program.
bool confirmExit(HWND window);
