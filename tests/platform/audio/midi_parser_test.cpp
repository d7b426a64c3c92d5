/*
 * Feeds each row's bytes one at a time to a parser, writes the messages it completes as text and
 * compares that with the row's expected string.
 */
#include "platform/audio/midi_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each call has its own parser, so no running status leaks from one case into the next. Every
// message ends in a space, the last one too, so expected strings need it.
std::string parse(std::vector<int> bytes) {
  MidiParser parser;
  std::string out;
  for (int byte : bytes) {
    // A new m for each byte: a half-received message has to be kept in the parser.
    MidiMessage m;
    if (parser.feed(static_cast<std::uint8_t>(byte), m))
      out += std::to_string(m.status) + ":" + std::to_string(m.data1) + ":" +
             std::to_string(m.data2) + " ";
  }
  return out;
}

TEST(MidiParser, WholeMessagesFromTheStream) {
  struct Case {
    const char *what;
    std::vector<int> bytes;
    const char *messages;
  };
  // Statuses are printed in decimal with the channel left in: 0x91 gives 145. After 0xC0, the
  // bytes 5 and 6 each complete a message, with data2 expected as 0. The 60 after 0xF7 yields
  // nothing, since no status is running.
  const Case cases[] = {
      {"note on and off", {0x90, 60, 80, 0x80, 60, 80}, "144:60:80 128:60:80 "},
      {"running status", {0x91, 60, 80, 64, 80, 67, 0}, "145:60:80 145:64:80 145:67:0 "},
      {"control change", {0xB2, 127, 0, 0xB5, 125, 0}, "178:127:0 181:125:0 "},
      {"program change has one data byte", {0xC0, 5, 6, 0x90, 1, 2}, "192:5:0 192:6:0 144:1:2 "},
      {"real-time bytes inside a message", {0x90, 0xF8, 60, 0xFE, 80, 0xFF}, "144:60:80 "},
      {"system exclusive is skipped", {0xF0, 1, 2, 3, 0xF7, 60, 0x90, 60, 80}, "144:60:80 "},
      {"system common ends running status", {0x90, 60, 80, 0xF2, 1, 2, 64, 80}, "144:60:80 "},
      {"stray data bytes", {60, 80, 0x90, 60, 80}, "144:60:80 "},
      {"status byte cuts a message short", {0x90, 60, 0x80, 60, 0}, "128:60:0 "},
      {"pitch bend", {0xE3, 0, 64}, "227:0:64 "},
  };
  for (const Case &c : cases)
    EXPECT_EQ(parse(c.bytes), c.messages) << c.what;
}

} // namespace
