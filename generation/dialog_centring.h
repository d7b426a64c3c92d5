// How the dialog procedures centre their dialogs on opening. The centring belongs to the
// shell, which sits above these folders; start-up installs it here before any dialog opens.
#pragma once

#include "platform/window/window.h"

using CentreDialogFunction = void (*)(HWND dialog);
extern CentreDialogFunction centreDialogHook;

// Centres dialog through the installed function; nothing while none is installed.
void centreOnOpening(HWND dialog);
