// What the drawing of examples keeps for the whole run: the seven glyph images loaded from
// the program's module, the dotted pen of the focus frame, and the glyph cache that every
// layout scales anew from the images. Everyone who draws examples makes and deletes them
// through this one pair.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/module/module.h"

extern HPEN dottedPen;

// Loads the glyph images of instance into glyphSources and makes the dotted pen.
void makeDrawingObjects(HINSTANCE instance);

// Deletes the dotted pen, the glyph cache (its contexts, then its bitmaps) and the glyph
// images, in that order, and clears their handles.
void deleteDrawingObjects();
