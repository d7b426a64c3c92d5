// The layout of the main window, run at start-up and on every WM_SIZE.
#pragma once

#include "platform/window/window.h"

// Enables and places the five command buttons, places the six example buttons and the
// status line for displayMetrics' client size and line height, and rebuilds the staff
// metrics and the glyph cache.
void layoutMainWindow(HWND window);
