#include "sound/midi_strings.h"
#include "sound/mpu401_port.h"

#include <cstdio>

namespace {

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
  showMessageBox(owner, midiString(idsResetFailedFirst + code - 1), midiString(idsMidiResetError),
                 MB_OK | MB_ICONINFORMATION);
  return false;
}

void showMidiInterrupted(HWND owner) {
  showMessageBox(owner, midiString(idsMidiInterrupted), midiString(idsNoMidiActive),
                 MB_OK | MB_ICONINFORMATION);
}
