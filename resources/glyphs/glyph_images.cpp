// Lookup of the glyph images by the names the program loads them by.
#include "resources/glyphs/glyph_images.h"

#include <cstring>

const GlyphImage *findGlyphImage(const char *name) {
  for (const GlyphImage &image : glyphImages)
    if (name != nullptr && std::strcmp(image.name, name) == 0)
      return &image;
  return nullptr;
}
