/*
 * Commands put their acknowledge into a small queue through answer(), and in() hands the queue out
 * at the data port, oldest first. Data bytes written in UART mode pass it by and go to the sink,
 * stamped with the clock's time.
 */
#include "platform/ports/mpu401_device.h"

namespace {
constexpr std::uint8_t statusNoInput = 0x80;
constexpr std::uint8_t acknowledge = 0xFE;
constexpr std::uint8_t resetCommand = 0xFF;
constexpr std::uint8_t uartCommand = 0x3F;
} // namespace

std::uint8_t Mpu401Device::in(std::uint16_t port) {
  if (!sink_.midiAvailable())
    return 0xFF;
  if (port == statusPort)
    return inputCount == 0 ? statusNoInput : 0x00;
  if (inputCount == 0)
    return 0xFF;
  // The oldest byte leaves and the rest move down, so input[0] is the next one to read.
  const std::uint8_t value = input[0];
  for (int i = 1; i < inputCount; ++i)
    input[i - 1] = input[i];
  --inputCount;
  return value;
}

void Mpu401Device::out(std::uint16_t port, std::uint8_t value) {
  if (!sink_.midiAvailable())
    return;
  if (port == statusPort) {
    command(value);
  } else if (uart) {
    SoundEvent event;
    event.timeUs = clock_.timelineUs();
    event.kind = SoundEvent::midiByte;
    event.byte = value;
    sink_.post(event);
  }
}

// In UART mode the card takes only the reset command; before it, every command is
// acknowledged, and 0x3F switches to UART mode.
void Mpu401Device::command(std::uint8_t value) {
  if (value == resetCommand) {
    uart = false;
    // Unread answers are dropped first, so the next data read gives this reset's acknowledge.
    inputCount = 0;
    answer(acknowledge);
  } else if (!uart) {
    uart = value == uartCommand;
    answer(acknowledge);
  }
}

// With inputSize bytes unread, a further answer is dropped.
void Mpu401Device::answer(std::uint8_t value) {
  if (inputCount < inputSize)
    input[inputCount++] = value;
}
