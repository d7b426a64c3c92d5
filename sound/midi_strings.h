// The string-table texts of the MIDI messages, by their ids.
#pragma once

inline constexpr int idsNoMidiActive = 332;
inline constexpr int idsMidiInterrupted = 333;
inline constexpr int idsMidiResetError = 334;
inline constexpr int idsResetFailedFirst = 335; // 335..339: reset codes 1..5 in order

// The text of id 332..339, or nullptr for any other id.
const char *midiString(int id);
