// What the drawing of examples keeps for the whole run: the seven glyph images loaded from
// the program's module, and the glyph cache and line pens that every layout makes anew for
// the staff's size and the screen's scale. Everyone who draws examples makes and deletes
// them through this one pair.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/module/module.h"

// Loads the glyph images of instance into glyphSources.
void makeDrawingObjects(HINSTANCE instance);

// Deletes the glyph cache (its contexts, then its bitmaps, then the line pens) and the glyph
// images, in that order, and clears their handles.
void deleteDrawingObjects();
