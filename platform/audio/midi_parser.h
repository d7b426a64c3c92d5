// Turns the MIDI out byte stream into whole channel messages.
#pragma once

#include <cstdint>

struct MidiMessage {
  std::uint8_t status = 0; // 0x80..0xEF: kind in the high nibble, channel in the low
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0; // 0 for the one-byte messages (program change, channel pressure)
};

class MidiParser {
public:
  // Feeds one byte; true when it completed a message, stored in message. Running status
  // is honoured; real-time bytes pass without disturbing it; system exclusive and system
  // common messages are skipped up to the next status byte; stray data bytes are dropped.
  bool feed(std::uint8_t byte, MidiMessage &message);

private:
  std::uint8_t runningStatus = 0; // 0: none, data bytes are dropped
  std::uint8_t firstData = 0;
  int dataSeen = 0;
};
