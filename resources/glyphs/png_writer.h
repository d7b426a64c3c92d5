// PNG images through libpng: the icon at build time and the tool's drawings.
#pragma once

#include <cstdint>
#include <vector>

enum class PngPixels {
  grey, // 8 bits, one byte a pixel
  rgba, // 8 bits a channel, four bytes a pixel
};

// The whole PNG file of width x height pixels, rows top first; empty if libpng fails.
std::vector<std::uint8_t> encodePng(int width, int height, PngPixels kind,
                                    const std::vector<std::uint8_t> &pixels);
