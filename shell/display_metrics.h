// The sizes that the main window's layout works from, measured at start-up and kept
// current by WM_SIZE.
#pragma once

#include <cstdint>

struct DisplayMetrics {
  std::int16_t screenWidth = 0;
  std::int16_t screenHeight = 0;
  std::int16_t clientWidth = 0;
  std::int16_t clientHeight = 0;
  std::int16_t charWidth = 0;  // average width of a system-font character
  std::int16_t lineHeight = 0; // tmHeight + tmExternalLeading of the system font
};

extern DisplayMetrics displayMetrics;
