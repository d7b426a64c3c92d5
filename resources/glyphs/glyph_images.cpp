// Lookup of the glyph images by the names the program loads them by.
#include "resources/glyphs/glyph_images.h"

#include <cstring>
#include <vector>

const GlyphImage *findGlyphImage(const char *name) {
  for (const GlyphImage &image : glyphImages)
    if (name != nullptr && std::strcmp(image.name, name) == 0)
      return &image;
  return nullptr;
}

HBITMAP loadGlyphBitmap(const char *name) {
  const GlyphImage *image = findGlyphImage(name);
  if (image == nullptr)
    return nullptr;
  const int rowBytes = (image->width + 7) / 8;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(image->width * image->height));
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      const bool black = (image->bits[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
      pixels[static_cast<std::size_t>(y * image->width + x)] = black ? 0 : 255;
    }
  return CreateBitmapFromPixels(image->width, image->height, pixels.data());
}
