// The window size arguments that layout and draw share.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// If args[at] is --width, --height or --line-height, reads its value (0..32767; the line
// height 0..8192, so that every layout value fits in 16 bits) into size[0], size[1] or
// size[2], marks it seen and moves at past it. Otherwise, or on a bad value, says why in
// error and gives false.
bool parseWindowSize(std::span<const std::string_view> args, std::size_t &at, long size[3],
                     bool seen[3], std::string &error);
