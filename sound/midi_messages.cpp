#include "resources/strings.h"
#include "sound/mpu401_port.h"

#include <cstdio>

namespace {

constexpr int idsNoMidiActive = 332;
constexpr int idsMidiInterrupted = 333;
constexpr int idsMidiResetError = 334;
constexpr int idsResetFailedFirst = 335; // 335..339: reset codes 1..5 in order
constexpr int messageSize = 60;

int messageToStandardError(HWND, const char *text, const char *caption, UINT) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  return IDOK;
}

} // namespace

MessageBoxFunction showMessageBox = messageToStandardError;

bool resetMidiWithMessages(HWND owner) {
  const std::int16_t code = mpuReset();
  if (code == 0)
    return true;
  char text[messageSize];
  char caption[messageSize];
  LoadString(idsResetFailedFirst + code - 1, text, messageSize);
  LoadString(idsMidiResetError, caption, messageSize);
  showMessageBox(owner, text, caption, MB_OK | MB_ICONINFORMATION);
  return false;
}

void showMidiInterrupted(HWND owner) {
  char text[messageSize];
  char caption[messageSize];
  LoadString(idsMidiInterrupted, text, messageSize);
  LoadString(idsNoMidiActive, caption, messageSize);
  showMessageBox(owner, text, caption, MB_OK | MB_ICONINFORMATION);
}
