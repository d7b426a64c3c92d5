/*
 * Loads one source bitmap per Glyph by its name, and later frees them after the cache scaled from
 * them.
 */
#include "notation/drawing_objects.h"

#include "notation/layout.h"

void makeDrawingObjects(HINSTANCE instance) {
  for (int g = 0; g < glyphCount; ++g)
    glyphSources[g] = LoadBitmap(instance, glyphSourceNames[g]);
}

void deleteDrawingObjects() {
  deleteGlyphCache();
  for (HBITMAP &source : glyphSources) {
    DeleteObject(source);
    source = nullptr;
  }
}
