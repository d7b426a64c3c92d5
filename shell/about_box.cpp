/*
 * Runs the About dialog, centring it on opening, closing it on OK or Cancel and returning false
 * for messages it leaves unhandled.
 */
#include "shell/centre_dialog.h"

bool ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
  case WM_INITDIALOG:
    centreDialog(dialog);
    return true;
  case WM_COMMAND:
    if (wParam == IDOK || wParam == IDCANCEL) {
      EndDialog(dialog, 1);
      return true;
    }
    return false;
  default:
    return false;
  }
}
