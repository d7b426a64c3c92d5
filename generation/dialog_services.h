// What the dialogs below the shell (Options here, Tempo and MIDI in sound/) take from above
// them: the shell's centring of a dialog as it opens, and the window system's message box.
// They are handed down as the platform is handed its resources: start-up installs both
// before the first window, and tests install recorders of their own. Until then a dialog
// stays where it opens and a message goes to standard error.
#pragma once

#include "platform/window/window.h"

// Centres dialog on the screen.
using CentreDialogFunction = void (*)(HWND dialog);
extern CentreDialogFunction centreDialogHook;

// Shows text under caption, owned by owner, with the icon and buttons of type; gives the id
// of the button chosen.
using MessageBoxFunction = int (*)(HWND owner, const char *text, const char *caption, UINT type);
extern MessageBoxFunction showMessageBox;

// Centres dialog through the installed function; nothing while none is installed.
void centreOnOpening(HWND dialog);
