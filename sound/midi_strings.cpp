/*
 * Finds the text of a MIDI message by a linear search through a constant table. The pointers
 * returned are to string literals, so they stay valid for the whole run and are not to be freed.
 */
#include "sound/midi_strings.h"

namespace {

struct MidiString {
  int id;
  const char *text;
};

constexpr MidiString midiStrings[] = {
    {332, "NO MIDI ACTIVE"},
    {333, "Unexpected MIDI interruption"},
    {334, "MIDI Reset Error"},
    {335, "Unable to send RESET command"},
    {336, "No acknowledge from RESET command"},
    {337, "Unable to send UART command"},
    {338, "Error with Poly-on command"},
    {339, "Error with Omni-on command"},
};

} // namespace

const char *midiString(int id) {
  for (const MidiString &s : midiStrings)
    if (s.id == id)
      return s.text;
  return nullptr;
}
