// An MPU-401 at ports 0x330 (data) and 0x331 (status and command), as far as UART mode goes:
// it is always ready to take a byte (status bit 0x40 clear), shows bit 0x80 clear while an
// acknowledge 0xFE waits to be read, acknowledges the reset command 0xFF and the UART
// command 0x3F, and in UART mode posts every data byte as a midiByte event. While the sink
// has no MIDI out, it is an empty slot: every read gives 0xFF and writes go nowhere.
#pragma once

#include "platform/audio/sound_event.h"
#include "platform/clock/clock.h"
#include "platform/ports/port_bus.h"

#include <cstdint>

class Mpu401Device final : public PortDevice {
public:
  static constexpr std::uint16_t dataPort = 0x330;
  static constexpr std::uint16_t statusPort = 0x331;

  // uartMode true starts the card as if it had been reset and put into UART mode.
  Mpu401Device(Clock &clock, SoundEventSink &sink, bool uartMode = false)
      : clock_(clock), sink_(sink), uart(uartMode) {}

  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;

private:
  void command(std::uint8_t value);
  void answer(std::uint8_t value);

  Clock &clock_;
  SoundEventSink &sink_;
  bool uart;
  static constexpr int inputSize = 8;
  std::uint8_t input[inputSize] = {};
  int inputCount = 0;
};
