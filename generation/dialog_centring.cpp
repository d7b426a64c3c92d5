/*
 * Keeps the installed centring function and passes dialogs to it.
 */
#include "generation/dialog_centring.h"

CentreDialogFunction centreDialogHook = nullptr;

void centreOnOpening(HWND dialog) {
  if (centreDialogHook != nullptr)
    centreDialogHook(dialog);
}
