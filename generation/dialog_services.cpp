/*
 * Defines both hooks with their defaults; the centring hook starts null, so centreOnOpening tests
 * it before calling.
 */
#include "generation/dialog_services.h"

#include <cstdio>

namespace {

int messageToStandardError(HWND, const char *text, const char *caption, UINT) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  // Nobody is asked: even a Yes/No question gets IDOK, neither IDYES nor IDNO.
  return IDOK;
}

} // namespace

CentreDialogFunction centreDialogHook = nullptr;
MessageBoxFunction showMessageBox = messageToStandardError;

void centreOnOpening(HWND dialog) {
  if (centreDialogHook != nullptr)
    centreDialogHook(dialog);
}
