// Layout arithmetic and the glyph cache. Products are formed in int, which is at least
// 32 bits, and divided truncating toward zero, as integer division in C++ does.
#include "notation/layout.h"

#include <initializer_list>

StaffMetrics staffMetrics;
GlyphCache glyphCache;
LinePens linePens;
HBITMAP glyphSources[glyphCount] = {};
const char *const glyphSourceNames[glyphCount] = {"FullNote", "Sharp", "Flat", "Natural",
                                                  "Treble",   "Alto",  "Bass"};

namespace {

// Narrows only finished results: an intermediate product can exceed 16 bits, as 23 * W does at W =
// 1920 with 44160, while the quotient fits again.
std::int16_t i16(int value) {
  return static_cast<std::int16_t>(value);
}

Placement place(int x, int y, int width, int height) {
  return {i16(x), i16(y), i16(width), i16(height)};
}

struct CacheSize {
  int bitmapWidth, bitmapHeight, glyphWidth, glyphHeight;
};

CacheSize cacheSize(Glyph glyph) {
  const StaffMetrics &m = staffMetrics;
  switch (glyph) {
  case noteHeadGlyph:
    return {m.noteWidth, m.lineSpacing + 1, m.noteWidth, m.lineSpacing + 1};
  case sharpGlyph:
  case flatGlyph:
  case naturalGlyph:
    // An accidental fills only the left accidentalWidth columns of its bitmap, about three
    // quarters of the width.
    return {m.noteWidth, 2 * m.lineSpacing, m.accidentalWidth, 2 * m.lineSpacing};
  case trebleGlyph:
    return {m.clefWidth, 8 * m.lineSpacing, m.clefWidth, 8 * m.lineSpacing};
  default:
    return {m.clefWidth, 4 * m.lineSpacing, m.clefWidth, 4 * m.lineSpacing};
  }
}

} // namespace

MainWindowLayout computeLayout(std::int16_t width, std::int16_t height, std::int16_t lineHeight) {
  const int W = width, H = height, L = lineHeight;
  MainWindowLayout layout;
  // Five buttons of 3 units and six gaps of 1 make 21 units; adding 10 rounds to the nearest. W =
  // 640 gives a unit of 30 and buttons at 30, 150, 270, 390 and 510.
  layout.buttonUnit = i16((W + 10) / 21);
  const int rowTop = H - 2 * L;
  const int buttonHeight = (3 * L) / 2;
  const int buttonWidth = 3 * layout.buttonUnit;
  // Four gaps of 1/50 and three widths of 23/75 fill W. Vertically, two gaps and two rows share
  // the height above the bottom 5 * L, which is kept for the status line and the buttons.
  const int exampleGapX = (W + 25) / 50;
  const int exampleGapY = (H - 5 * L) / 10;
  const int exampleWidth = (23 * W) / 75;
  const int exampleHeight = (4 * (H - 5 * L)) / 10;

  StaffMetrics &m = layout.staff;
  // The staff's four spaces have about six above and six below: H = 480 and L = 16 give an
  // exampleHeight of 160, a lineSpacing of 10 and a staffTop of 60.
  m.lineSpacing = i16((exampleHeight + 8) / 16);
  // Neighbouring steps lie half a space apart; with a spacing of 1, steps 0 and 1 would truncate
  // to the same row.
  if (m.lineSpacing < 2)
    m.lineSpacing = 2;
  m.noteWidth = i16((exampleWidth + 10) / 22);
  if (m.noteWidth < 2)
    m.noteWidth = 2;
  m.accidentalWidth = i16((3 * m.noteWidth) / 4);
  m.clefWidth = i16((5 * m.noteWidth) / 2);
  m.staffTop = i16((3 * exampleHeight) / 8);

  for (int b = 0; b < 5; ++b)
    layout.commandButtons[b] =
        place((1 + 4 * b) * layout.buttonUnit, rowTop, buttonWidth, buttonHeight);
  for (int e = 0; e < 6; ++e) {
    const int column = e % 3, row = e / 3;
    layout.exampleButtons[e] =
        place((column + 1) * exampleGapX + column * exampleWidth,
              (row + 1) * exampleGapY + row * exampleHeight, exampleWidth, exampleHeight);
  }
  layout.statusLine = place(W / 4, H - 4 * L, W / 2, L);
  return layout;
}

std::int16_t lineWeightAt(int dotsPerInch) {
  // Adding half of 96 rounds: 120 dpi gives 168 / 96 = 1, 144 dpi gives 192 / 96 = 2.
  const int weight = (dotsPerInch + 48) / 96;
  return i16(weight < 1 ? 1 : weight);
}

void rebuildLinePens() {
  for (HPEN pen : {linePens.black, linePens.dotted, linePens.white})
    DeleteObject(pen);
  const int w = staffMetrics.lineWeight;
  linePens.black = CreatePen(PS_SOLID, w, RGB(0, 0, 0));
  linePens.dotted = CreatePen(PS_DOT, w, RGB(0, 0, 0));
  linePens.white = CreatePen(PS_SOLID, w, RGB(255, 255, 255));
}

void rebuildGlyphCache(HDC windowDC) {
  HDC sourceDC = CreateCompatibleDC(windowDC);
  // The contexts go before the bitmaps, because GDI does not delete a bitmap that is still
  // selected into a context.
  for (HDC &dc : glyphCache.contexts)
    DeleteDC(dc);
  for (HDC &dc : glyphCache.contexts)
    dc = CreateCompatibleDC(windowDC);
  // A solid head shrinks best by dropping rows and columns; the other glyphs keep the
  // default mode, which keeps their thin strokes.
  SetStretchBltMode(glyphCache.contexts[noteHeadGlyph], COLORONCOLOR);
  for (HBITMAP &bitmap : glyphCache.bitmaps)
    DeleteObject(bitmap);
  for (int g = 0; g < glyphCount; ++g) {
    const CacheSize size = cacheSize(static_cast<Glyph>(g));
    // Made from windowDC because a new memory context holds a monochrome bitmap, and a bitmap
    // compatible with that would lose colour.
    glyphCache.bitmaps[g] = CreateCompatibleBitmap(windowDC, size.bitmapWidth, size.bitmapHeight);
  }
  for (int g = 0; g < glyphCount; ++g)
    SelectObject(glyphCache.contexts[g], glyphCache.bitmaps[g]);
  for (int g = 0; g < glyphCount; ++g) {
    const CacheSize size = cacheSize(static_cast<Glyph>(g));
    BITMAP source;
    GetObject(glyphSources[g], static_cast<int>(sizeof source), &source);
    SelectObject(sourceDC, glyphSources[g]);
    StretchBlt(glyphCache.contexts[g], 0, 0, size.glyphWidth, size.glyphHeight, sourceDC, 0, 0,
               source.bmWidth, source.bmHeight, SRCCOPY);
  }
  // Releases the last source image from its selection, so that it can be selected again or deleted
  // later.
  DeleteDC(sourceDC);
  rebuildLinePens();
}

void deleteGlyphCache() {
  for (HDC &dc : glyphCache.contexts) {
    DeleteDC(dc);
    dc = nullptr;
  }
  for (HBITMAP &bitmap : glyphCache.bitmaps) {
    DeleteObject(bitmap);
    bitmap = nullptr;
  }
  for (HPEN *pen : {&linePens.black, &linePens.dotted, &linePens.white}) {
    DeleteObject(*pen);
    *pen = nullptr;
  }
}
