// What the subcommands read from their arguments and input: strict decimal integers and the
// main window's size.
#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>

// Parses all of text as a decimal integer within lo..hi.
inline bool parseInteger(std::string_view text, long lo, long hi, long &value) {
  long parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size() || parsed < lo || parsed > hi)
    return false;
  value = parsed;
  return true;
}

// The main window's client size and line height, as layout and draw take them.
struct WindowSize {
  std::int16_t width = 0, height = 0, lineHeight = 0;
};
