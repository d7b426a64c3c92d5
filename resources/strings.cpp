#include "resources/strings.h"

#include <cstring>

namespace {

struct StringEntry {
  int id;
  const char *text;
};

// Kept in ascending order of id.
constexpr StringEntry stringTable[] = {
    {300, "AURELOPHON"},
    {301, "&Start"},
    {302, "&Again"},
    {303, "S&core"},
    {304, "&Play"},
    {305, "SELECT Start FOR NEW TEST"},
    {306, "E&xit"},
    {310, "SELECT Start BUTTON TO BEGIN"},
    {311, "CLICK ONE OF THE EXAMPLES"},
    {312, "USE KEYS 1-6 FOR ANSWER"},
    {314, "CORRECT !!!!"},
    {315, "WRONG......."},
    {316, "NOW IN PLAY MODE"},
    {332, "NO MIDI ACTIVE"},
    {333, "Unexpected MIDI interruption"},
    {334, "MIDI Reset Error"},
    {335, "Unable to send RESET command"},
    {336, "No acknowledge from RESET command"},
    {337, "Unable to send UART command"},
    {338, "Error with Poly-on command"},
    {339, "Error with Omni-on command"},
    {400, "Confirm Exit"},
    {401, "Do you really want to exit ?"},
};

} // namespace

const char *findString(int id) {
  for (const StringEntry &entry : stringTable)
    if (entry.id == id)
      return entry.text;
  return nullptr;
}

int LoadString(int id, char *buffer, int size) {
  if (size <= 0)
    return 0;
  const char *text = findString(id);
  int length = 0;
  if (text != nullptr) {
    length = static_cast<int>(std::strlen(text));
    if (length > size - 1)
      length = size - 1;
    std::memcpy(buffer, text, static_cast<std::size_t>(length));
  }
  buffer[length] = '\0';
  return length;
}
