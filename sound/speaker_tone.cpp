/*
 * Sounds a tone by loading timer channel 2 with a divisor, opening the speaker gate for the
 * duration and closing it again. The divisor is written before the gate opens, so the tone starts
 * at its own pitch.
 */
#include "platform/ports/port_bus.h"
#include "sound/delay_timer.h"
#include "sound/pitch_table.h"

namespace {
constexpr std::uint16_t timerControlPort = 0x43;
constexpr std::uint16_t timerCounter2Port = 0x42;
constexpr std::uint16_t systemControlPort = 0x61;
constexpr std::uint8_t counter2SquareWave = 0xB6; // channel 2, low then high byte, mode 3
constexpr std::uint8_t speakerOnBits = 0x03;      // timer 2 gate and speaker data enable
constexpr std::uint8_t speakerOffMask = 0xFC;     // both cleared, the other bits kept
constexpr double timerInputClock = 1193280.0;
} // namespace

void playTone(std::int16_t durationMs, double frequency) {
  portBus.out(timerControlPort, counter2SquareWave);
  // 440 Hz gives 1193280 / 440 = 2712, or 0x0A98, sent as 0x98 and then 0x0A.
  const auto divisor = static_cast<std::int32_t>(timerInputClock / frequency);
  portBus.out(timerCounter2Port, static_cast<std::uint8_t>(divisor & 0xFF));
  portBus.out(timerCounter2Port, static_cast<std::uint8_t>((divisor >> 8) & 0xFF));
  // The port is read back first because its other bits serve other hardware and must keep their
  // values.
  portBus.out(systemControlPort,
              static_cast<std::uint8_t>(portBus.in(systemControlPort) | speakerOnBits));
  delayMs(durationMs);
  portBus.out(systemControlPort,
              static_cast<std::uint8_t>(portBus.in(systemControlPort)&speakerOffMask));
}
