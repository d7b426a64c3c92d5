// The Options dialog: the seven choices of TestOptions as groups of radio buttons, kept
// pending while the dialog is open and stored on OK.
#pragma once

#include "platform/window/window.h"

// The procedure of OptionsBox; ends the dialog with true for OK, false for Cancel.
bool OPTIONSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
