// Channel 2 of the interval timer (ports 0x42, 0x43) and the speaker gate in the system
// control port 0x61. While gate bits 0 and 1 are both set, a square wave of
// 1193280 / divisor Hz sounds: the device posts speakerOn when it starts or its divisor
// changes, speakerOff when it stops.
#pragma once

#include "platform/audio/sound_event.h"
#include "platform/clock/clock.h"
#include "platform/ports/port_bus.h"

#include <cstdint>

class TimerSpeakerDevice final : public PortDevice {
public:
  static constexpr std::uint16_t counterPort = 0x42;
  static constexpr std::uint16_t controlPort = 0x43;
  static constexpr std::uint16_t systemControlPort = 0x61;

  TimerSpeakerDevice(Clock &clock, SoundEventSink &sink) : clock_(clock), sink_(sink) {}

  // Port 0x61 reads back what was last written to it (0 at first); the counter reads 0.
  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;

private:
  void post(SoundEvent::Kind kind);
  void load(std::uint16_t divisor);

  Clock &clock_;
  SoundEventSink &sink_;
  std::uint8_t systemControl = 0;
  std::uint8_t accessMode = 3; // control word bits 5-4: 1 low byte, 2 high byte, 3 both
  bool highByteNext = false;
  std::uint8_t lowByte = 0;
  std::uint16_t divisor = 0;
  bool sounding = false;
};
