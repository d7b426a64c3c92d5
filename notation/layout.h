// The main window's layout: where its controls sit, the staff metrics of the examples and
// the glyph bitmaps scaled to them. All rewritten by every layout run.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstdint>

struct StaffMetrics {
  std::int16_t lineSpacing = 0; // between two adjacent staff lines; at least 2
  std::int16_t noteWidth = 0;   // width of a note head; at least 2
  std::int16_t accidentalWidth = 0;
  std::int16_t clefWidth = 0;
  std::int16_t staffTop = 0; // y of the top staff line within an example button
  // Width of every line of the drawing: a pixel of a 96-dpi screen at the desktop's scale.
  std::int16_t lineWeight = 1;
};

// The glyphs in the order of every creation, selection, stretch and deletion.
enum Glyph : std::int16_t {
  noteHeadGlyph,
  sharpGlyph,
  flatGlyph,
  naturalGlyph,
  trebleGlyph,
  altoGlyph,
  bassGlyph,
  glyphCount
};

// Each glyph stretched into the top-left corner of a bitmap held in a memory context.
struct GlyphCache {
  HDC contexts[glyphCount] = {};
  HBITMAP bitmaps[glyphCount] = {};
};

// Pens lineWeight pixels wide, made anew with the glyph cache: black for the staff, stems
// and bar lines, dotted for the focus frame and white to paint over a frame.
struct LinePens {
  HPEN black = nullptr;
  HPEN dotted = nullptr;
  HPEN white = nullptr;
};

struct Placement {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
};

struct MainWindowLayout {
  std::int16_t buttonUnit = 0;
  Placement commandButtons[5]; // Start, Again, Score, Play, Exit
  Placement exampleButtons[6];
  Placement statusLine;
  StaffMetrics staff;
};

extern StaffMetrics staffMetrics;
extern GlyphCache glyphCache;
extern LinePens linePens;
// The glyph images, loaded by makeDrawingObjects by the names in glyphSourceNames; the layout only
// reads them, the shutdown deletes them.
extern HBITMAP glyphSources[glyphCount];
extern const char *const glyphSourceNames[glyphCount];

// The whole layout of a client area of width x height for a font line of lineHeight.
MainWindowLayout computeLayout(std::int16_t width, std::int16_t height, std::int16_t lineHeight);

// The line weight for a font of dotsPerInch: its scale over a 96-dpi screen, rounded, and
// at least 1.
std::int16_t lineWeightAt(int dotsPerInch);

// Replaces the glyph cache with glyphSources scaled to staffMetrics, using windowDC as the
// display context that the new contexts and bitmaps are compatible with, and the line pens
// with pens of staffMetrics.lineWeight.
void rebuildGlyphCache(HDC windowDC);
void rebuildLinePens();

// Deletes the seven cache contexts, then the seven cache bitmaps, then the line pens, and
// clears the handles.
void deleteGlyphCache();
