#include "notation/drawing_objects.h"

#include "notation/layout.h"

HPEN dottedPen = nullptr;

void makeDrawingObjects(HINSTANCE instance) {
  for (int g = 0; g < glyphCount; ++g)
    glyphSources[g] = LoadBitmap(instance, glyphSourceNames[g]);
  dottedPen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
}

void deleteDrawingObjects() {
  DeleteObject(dottedPen);
  dottedPen = nullptr;
  deleteGlyphCache();
  for (HBITMAP &source : glyphSources) {
    DeleteObject(source);
    source = nullptr;
  }
}
