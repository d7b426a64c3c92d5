/*
 * Gathers single bytes into channel messages, holding the status and first data byte between
 * calls.
 */
#include "platform/audio/midi_parser.h"

namespace {

int dataBytesOf(std::uint8_t status) {
  const int kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

} // namespace

bool MidiParser::feed(std::uint8_t byte, MidiMessage &message) {
  if (byte >= 0xF8)
    return false;
  if (byte >= 0xF0) {
    runningStatus = 0;
    dataSeen = 0;
    return false;
  }
  if (byte >= 0x80) {
    runningStatus = byte;
    dataSeen = 0;
    return false;
  }
  if (runningStatus == 0)
    return false;
  // After 0x90 the first data byte waits here; after 0xC0 it completes the message alone.
  if (dataSeen == 0 && dataBytesOf(runningStatus) == 2) {
    firstData = byte;
    dataSeen = 1;
    return false;
  }
  message.status = runningStatus;
  message.data1 = dataSeen == 0 ? byte : firstData;
  message.data2 = dataSeen == 0 ? 0 : byte;
  // The status stays, so 90 3C 64 40 64 gives two messages.
  dataSeen = 0;
  return true;
}
