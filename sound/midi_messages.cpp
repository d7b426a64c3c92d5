#include "sound/midi_strings.h"
#include "sound/mpu401_port.h"

#include <cstdio>

namespace {

int messageToStandardError(OwnerWindow, const char *text, const char *caption, MessageBoxStyle) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  return 1;
}

} // namespace

MessageBoxFunction showMessageBox = messageToStandardError;

bool resetMidiWithMessages(OwnerWindow owner) {
  const std::int16_t code = mpuReset();
  if (code == 0)
    return true;
  showMessageBox(owner, midiString(idsResetFailedFirst + code - 1), midiString(idsMidiResetError),
                 informationOk);
  return false;
}

void showMidiInterrupted(OwnerWindow owner) {
  showMessageBox(owner, midiString(idsMidiInterrupted), midiString(idsNoMidiActive), informationOk);
}
