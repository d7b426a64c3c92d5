// The help text windows: a TEXT resource shown in a captioned pop-up sized to it, closed by
// its "Close Window" button. While one is on screen its owner, the main window, is disabled.
#pragma once

#include "platform/window/window.h"

// Words of a help window: the loaded TEXT resource it shows and the window it disables.
inline constexpr int textResourceWord = 0;
inline constexpr int textOwnerWindowWord = 4;

// Opens a further help window for text with the caption string captionId; true when the
// window and its button were made.
bool openTextWindow(HINSTANCE instance, HWND owner, HGLOBAL text, int captionId);

LRESULT TEXTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
