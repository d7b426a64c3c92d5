// The seven glyph images FullNote, Sharp, Flat, Natural, Treble, Alto and Bass: black
// glyphs on white, drawn at build time from the program's own outlines.
#pragma once

#include "platform/module/module.h"

using GlyphImage = BitmapResource;

inline constexpr int glyphImageCount = 7;
extern const GlyphImage glyphImages[glyphImageCount];

// The image of that name, null for any other name.
const GlyphImage *findGlyphImage(const char *name);

// The icon `aurel` as PNG files (RGBA): the 32 x 32 one is the window's icon, the other
// sizes (16, 22, 24, 48, 64, 128, 256) serve the launcher. The build also leaves them as
// aurel-N.png in its resources/glyphs folder.
inline constexpr int aurelIconCount = 8;
extern const IconImage aurelIcons[aurelIconCount];
