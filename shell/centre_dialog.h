// The About box and the centring that every dialog of the program runs on opening.
#pragma once

#include "platform/window/window.h"

// Places dialog in the middle of the screen measured at start-up, its x rounded as the
// mask 0xFFF9 leaves it.
void centreDialog(HWND dialog);

// The procedure of AboutBox; ends the box with 1 for OK and for Cancel.
bool ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
