/*
 * Drives the MPU-401 by polling its two ports. Data bytes go through mpuSendByte, which first
 * empties the input and then waits until the interface can take a byte. The reset writes its two
 * commands to the status port itself and uses mpuSendByte only for the optional channel-mode
 * messages. A wait that uses up its polls comes back as false, which mpuReset turns into the code
 * of the failed step.
 */
#include "sound/mpu401_port.h"

#include "platform/ports/port_bus.h"
#include "sound/delay_timer.h"
#include "sound/sound_settings.h"

namespace {

// Both flags read inverted: a clear bit means that the interface can take a byte, or has one
// waiting.
constexpr std::uint8_t statusNotReady = 0x40;
constexpr std::uint8_t statusNoInput = 0x80;
constexpr std::uint8_t resetCommand = 0xFF;
constexpr std::uint8_t uartCommand = 0x3F;
constexpr std::uint8_t controlChange = 0xB0;
constexpr std::uint8_t polyOnController = 127;
constexpr std::uint8_t omniOnController = 125;

// One control change per voice, whatever the test's number of voices. Every byte is
// attempted; false when any failed.
bool sendChannelMode(std::uint8_t controller) {
  bool sent = true;
  for (int v = 0; v < maxVoices; ++v) {
    const auto status = static_cast<std::uint8_t>(controlChange + soundSettings.voiceChannel[v]);
    const bool statusSent = mpuSendByte(status);
    const bool controllerSent = mpuSendByte(controller);
    const bool valueSent = mpuSendByte(0);
    // The results are stored before they are combined, because && on the calls themselves would
    // skip the remaining bytes after a failure.
    sent = sent && statusSent && controllerSent && valueSent;
  }
  return sent;
}

} // namespace

bool mpuWaitWriteReady() {
  std::int32_t polls = 0;
  while (polls < mpuPollLimit) {
    if ((portBus.in(mpuStatusPort)&statusNotReady) == 0)
      break;
    ++polls;
  }
  return polls < mpuPollLimit;
}

bool mpuDrainInput() {
  std::int32_t polls = 0;
  while (polls < mpuPollLimit) {
    if ((portBus.in(mpuStatusPort)&statusNoInput) != 0)
      break;
    portBus.in(mpuDataPort);
    ++polls;
  }
  return polls < mpuPollLimit;
}

bool mpuSendByte(std::uint8_t byte) {
  if (!mpuDrainInput())
    return false;
  if (!mpuWaitWriteReady())
    return false;
  portBus.out(mpuDataPort, byte);
  return true;
}

std::int16_t mpuReset() {
  // Whatever the card holds from before, read blindly.
  for (int i = 0; i < 100; ++i)
    portBus.in(mpuDataPort);
  if (!mpuWaitWriteReady())
    return 1;
  portBus.out(mpuStatusPort, resetCommand);
  if (!mpuDrainInput())
    return 2;
  if (!mpuWaitWriteReady())
    return 3;
  portBus.out(mpuStatusPort, uartCommand);
  delayMs(10);
  if (soundSettings.polyOn != 0 && !sendChannelMode(polyOnController))
    return 4;
  if (soundSettings.omniOn != 0 && !sendChannelMode(omniOnController))
    return 5;
  return 0;
}
