// Message boxes, which the window layer shows: it installs its MessageBox as showMessageBox
// at start-up. Until then a message goes to standard error; tests install a recorder.
#pragma once

#include "platform/window/window.h"

// Shows text under caption, owned by owner, with the icon and buttons of type; gives the id
// of the button chosen.
using MessageBoxFunction = int (*)(HWND owner, const char *text, const char *caption, UINT type);
extern MessageBoxFunction showMessageBox;
