// Small helpers shared by the subcommands: strict number parsing and the usage exit.
#pragma once

#include <charconv>
#include <cstdio>
#include <initializer_list>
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

inline bool isOneOf(long value, std::initializer_list<long> allowed) {
  for (long a : allowed)
    if (a == value)
      return true;
  return false;
}

// Prints "aurelophon-tool: <problem>" and the usage text to stderr; returns exit status 2.
inline int usageError(const char *usage, std::string_view problem) {
  std::fprintf(stderr, "aurelophon-tool: %.*s\n%s", static_cast<int>(problem.size()),
               problem.data(), usage);
  return 2;
}
