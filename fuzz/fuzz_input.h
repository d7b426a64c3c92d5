// Turns fuzz input into argument lists: arguments are separated by NUL bytes, and an empty
// argument (two NULs in a row) ends the list; what follows is left in rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

inline std::vector<std::string_view> splitArguments(const std::uint8_t *data, std::size_t size,
                                                    std::string_view &rest) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  std::vector<std::string_view> args;
  while (!text.empty()) {
    const std::size_t end = text.find('\0');
    const std::string_view arg = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (arg.empty())
      break;
    args.push_back(arg);
  }
  rest = text;
  return args;
}
