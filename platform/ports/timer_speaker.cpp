/*
 * Turns port writes into speaker events: the counter port builds a divisor, the system control
 * port opens and closes the gate, and both report through post(). The divisor is kept while the
 * gate is closed, so it can be loaded before the sound starts.
 */
#include "platform/ports/timer_speaker.h"

namespace {
constexpr std::uint8_t gateBits = 0x03; // bit 0 timer 2 gate, bit 1 speaker data enable
}

std::uint8_t TimerSpeakerDevice::in(std::uint16_t port) {
  return port == systemControlPort ? systemControl : 0;
}

void TimerSpeakerDevice::out(std::uint16_t port, std::uint8_t value) {
  if (port == controlPort) {
    const std::uint8_t counter = value >> 6;
    const std::uint8_t access = (value >> 4) & 0x03;
    // Control words for the other counters, and latch commands, leave channel 2 as it is.
    if (counter == 2 && access != 0) {
      accessMode = access;
      // A new control word abandons a half-written pair, so the next byte counts as a low byte
      // again.
      highByteNext = false;
    }
  } else if (port == counterPort) {
    if (accessMode == 1) {
      load(value);
    } else if (accessMode == 2) {
      load(static_cast<std::uint16_t>(value << 8));
    } else if (!highByteNext) {
      // Held until the high byte comes, so no event carries half a divisor: 0xA9 then 0x04 load
      // 0x04A9 = 1193, about 1000 Hz.
      lowByte = value;
      highByteNext = true;
    } else {
      highByteNext = false;
      load(static_cast<std::uint16_t>(value << 8 | lowByte));
    }
  } else if (port == systemControlPort) {
    systemControl = value;
    const bool gateOpen = (value & gateBits) == gateBits;
    // Rewriting the port with the gate unchanged posts nothing.
    if (gateOpen != sounding) {
      sounding = gateOpen;
      post(sounding ? SoundEvent::speakerOn : SoundEvent::speakerOff);
    }
  }
}

void TimerSpeakerDevice::load(std::uint16_t newDivisor) {
  const bool changed = newDivisor != divisor;
  divisor = newDivisor;
  if (sounding && changed)
    post(SoundEvent::speakerOn);
}

void TimerSpeakerDevice::post(SoundEvent::Kind kind) {
  SoundEvent event;
  event.timeUs = clock_.timelineUs();
  event.kind = kind;
  event.divisor = kind == SoundEvent::speakerOn ? divisor : std::uint16_t{0};
  sink_.post(event);
}
