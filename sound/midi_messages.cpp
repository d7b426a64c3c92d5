#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "sound/mpu401_port.h"

namespace {

constexpr int messageSize = 60;

} // namespace

bool resetMidiWithMessages(HWND owner) {
  const std::int16_t code = mpuReset();
  if (code == 0)
    return true;
  char text[messageSize];
  char caption[messageSize];
  // Codes count from 1, hence the - 1: code 2 loads 335 + 2 - 1 = 336.
  LoadString(programModule, static_cast<UINT>(idsResetFailedFirst + code - 1), text, messageSize);
  LoadString(programModule, idsMidiResetError, caption, messageSize);
  showMessageBox(owner, text, caption, MB_OK | MB_ICONINFORMATION);
  return false;
}

void showMidiInterrupted(HWND owner) {
  char text[messageSize];
  char caption[messageSize];
  LoadString(programModule, idsMidiInterrupted, text, messageSize);
  LoadString(programModule, idsNoMidiActive, caption, messageSize);
  showMessageBox(owner, text, caption, MB_OK | MB_ICONINFORMATION);
}
