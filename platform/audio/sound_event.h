// What the emulated port devices hand to the audio side: events stamped on the
// program's timeline, in microseconds of std::chrono::steady_clock (or of the virtual
// clock in tests and offline renders). The audio side renders each one at its stamp
// plus one fixed latency.
#pragma once

#include <cstdint>

struct SoundEvent {
  enum Kind : std::uint8_t {
    midiByte,   // one byte of the MIDI out stream, in order
    speakerOn,  // the square wave starts (or changes to) 1193280 / divisor Hz
    speakerOff, // the square wave stops
  };
  std::int64_t timeUs = 0;
  Kind kind = midiByte;
  std::uint8_t byte = 0;     // midiByte
  std::uint16_t divisor = 0; // speakerOn; 0 counts as 65536, as on the timer chip
};

// Receives the events; the real one is the audio engine, tests record them.
class SoundEventSink {
public:
  virtual ~SoundEventSink() = default;
  virtual void post(const SoundEvent &event) = 0;
  // Whether any MIDI out (synthesiser or sequencer port) exists; without one the
  // emulated MPU-401 behaves as an empty slot.
  virtual bool midiAvailable() const = 0;
};
