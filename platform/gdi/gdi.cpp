// Raster device contexts over byte-per-pixel surfaces, black and white only.
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_probes.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

struct GdiObject {
  enum Kind { bitmap, pen } kind = bitmap;
  bool stock = false;
  // bitmap
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  DeviceContext *selectedIn = nullptr;
  // pen
  int style = PS_SOLID;
  int penWidth = 1;
  std::uint8_t colour = 0;
  // A pen may be in several contexts at once, so it is counted. New contexts take the stock black
  // pen uncounted, which lets its count fall below zero; DeleteObject turns stock objects away
  // before it reads the count.
  int selections = 0;
};

struct DeviceContext {
  bool memory = false;
  std::uint8_t *surface = nullptr; // surface contexts only
  int surfaceWidth = 0;
  int surfaceHeight = 0;
  HBITMAP bitmap = nullptr; // memory contexts only
  HPEN pen = nullptr;
  int stretchMode = BLACKONWHITE;
  int x = 0;
  int y = 0;
  int dotPhase = 0; // pixels of the dotted pattern drawn since the last MoveTo
  RECT written;     // surface contexts: around every pixel written so far
};

namespace {

int contextCount = 0;
int bitmapCount = 0;
int penCount = 0;

GdiObject stockPen(std::uint8_t colour) {
  GdiObject p;
  p.kind = GdiObject::pen;
  p.stock = true;
  p.colour = colour;
  return p;
}

GdiObject whitePen = stockPen(255);
GdiObject blackPen = stockPen(0);

// A common view of a caller's pixels or a selected bitmap, so that the drawing code needs no case
// for either. It borrows the pixels and is made afresh for each drawing call.
struct Surface {
  std::uint8_t *pixels = nullptr;
  int width = 0;
  int height = 0;
  RECT *written = nullptr; // grown by every write, for surface contexts
};

Surface surfaceOf(HDC dc) {
  if (!dc->memory)
    return {dc->surface, dc->surfaceWidth, dc->surfaceHeight, &dc->written};
  // Without a bitmap the view is 0 x 0, so the bounds checks drop every write and no caller has to
  // test for a null pixel pointer.
  if (dc->bitmap == nullptr)
    return {};
  return {dc->bitmap->pixels.data(), dc->bitmap->width, dc->bitmap->height};
}

std::uint8_t readPixel(const Surface &s, int x, int y) {
  if (x < 0 || y < 0 || x >= s.width || y >= s.height)
    return 255;
  return s.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) +
                  static_cast<std::size_t>(x)];
}

// Grows r to hold the pixels [left, right) x [top, bottom).
void include(RECT *r, int left, int top, int right, int bottom) {
  // An empty rectangle is replaced, not merged: otherwise its initial corner (0, 0) would stay
  // inside the bounds. A first pixel at (40, 30) gives 40, 30, 41, 31.
  if (r->right <= r->left) {
    *r = RECT{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
              static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom)};
    return;
  }
  r->left = static_cast<std::int16_t>(std::min<int>(r->left, left));
  r->top = static_cast<std::int16_t>(std::min<int>(r->top, top));
  r->right = static_cast<std::int16_t>(std::max<int>(r->right, right));
  r->bottom = static_cast<std::int16_t>(std::max<int>(r->bottom, bottom));
}

// Inline where lines call it: a call for each pixel slows drawing an example by a quarter.
[[gnu::always_inline]] inline void writePixel(const Surface &s, int x, int y, std::uint8_t value,
                                              std::uint32_t rop) {
  if (x < 0 || y < 0 || x >= s.width || y >= s.height)
    return;
  if (s.written != nullptr)
    include(s.written, x, y, x + 1, y + 1);
  std::uint8_t &p = s.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) +
                             static_cast<std::size_t>(x)];
  p = rop == SRCAND ? static_cast<std::uint8_t>(p & value) : value;
}

// Paints the pixels [left, right) x [top, bottom) that lie in the surface.
void fillArea(const Surface &s, int left, int top, int right, int bottom, std::uint8_t colour) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, s.width);
  bottom = std::min(bottom, s.height);
  if (left >= right || top >= bottom)
    return;
  if (s.written != nullptr)
    include(s.written, left, top, right, bottom);
  for (int row = top; row < bottom; ++row)
    std::memset(s.pixels + static_cast<std::ptrdiff_t>(row) * s.width + left, colour,
                static_cast<std::size_t>(right - left));
}

std::uint8_t blackOrWhite(COLORREF colour) {
  const unsigned r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  // White when the three channels average at least 128: (128, 128, 128) sums to 384 and is white,
  // while pure red sums to 255 and is black.
  return r + g + b >= 3 * 128 ? 255 : 0;
}

HBITMAP newBitmap(int width, int height) {
  auto *b = new GdiObject;
  b->width = std::max(width, 0);
  b->height = std::max(height, 0);
  b->pixels.assign(static_cast<std::size_t>(b->width) * static_cast<std::size_t>(b->height), 255);
  ++bitmapCount;
  return b;
}

// The source pixels [first, last) that destination index d of n stands for when s source
// pixels are scaled to n: all of them when merging a shrink, otherwise the one nearest the
// middle of d, so that dropping keeps a shape centred.
void sourceSpan(int d, int n, int s, bool merge, int &first, int &last) {
  if (merge && n < s) {
    // Each span starts where the one before it ended, so no source pixel is lost or merged twice:
    // 10 pixels shrunk to 4 give [0, 2), [2, 5), [5, 7) and [7, 10). The long long product keeps d
    // * s from overflowing.
    first = static_cast<int>(static_cast<long long>(d) * s / n);
    last = std::max(first + 1, static_cast<int>(static_cast<long long>(d + 1) * s / n));
  } else {
    // Takes the source pixel under the middle of d, (d + 1/2) * s / n, in whole numbers: 10 pixels
    // shrunk to 4 pick 1, 3, 6 and 8. When enlarging, neighbouring values of d repeat a pixel.
    first = static_cast<int>((2LL * d + 1) * s / (2LL * n));
    last = first + 1;
  }
}

} // namespace

HDC CreateSurfaceDC(std::uint8_t *pixels, int width, int height) {
  auto *dc = new DeviceContext;
  dc->surface = pixels;
  dc->surfaceWidth = pixels != nullptr ? std::max(width, 0) : 0;
  dc->surfaceHeight = pixels != nullptr ? std::max(height, 0) : 0;
  // A context has a pen from the start and SelectObject refuses null, so LineTo and DeleteDC use
  // the pen without a check.
  dc->pen = &blackPen;
  ++contextCount;
  return dc;
}

HDC CreateCompatibleDC(HDC) {
  auto *dc = new DeviceContext;
  dc->memory = true;
  dc->pen = &blackPen;
  ++contextCount;
  return dc;
}

bool DeleteDC(HDC dc) {
  if (dc == nullptr)
    return false;
  // The bitmap outlives the context; clearing its link lets DeleteObject or another context take
  // it.
  if (dc->bitmap != nullptr)
    dc->bitmap->selectedIn = nullptr;
  --dc->pen->selections;
  delete dc;
  --contextCount;
  return true;
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  return newBitmap(width, height);
}

HBITMAP CreateBitmapFromPixels(int width, int height, const std::uint8_t *pixels) {
  HBITMAP b = newBitmap(width, height);
  // Brings every byte to 0 or 255, which the bitwise AND of the drawing calls relies on: ANDing
  // bytes such as 1 and 2 would turn two whites into black.
  for (std::size_t i = 0; i < b->pixels.size(); ++i)
    b->pixels[i] = pixels[i] != 0 ? 255 : 0;
  return b;
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  auto *p = new GdiObject;
  p->kind = GdiObject::pen;
  p->style = style;
  p->penWidth = std::max(width, 1);
  p->colour = blackOrWhite(colour);
  ++penCount;
  return p;
}

HGDIOBJ GetStockObject(int which) {
  if (which == WHITE_PEN)
    return &whitePen;
  if (which == BLACK_PEN)
    return &blackPen;
  return nullptr;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (dc == nullptr || object == nullptr)
    return nullptr;
  if (object->kind == GdiObject::pen) {
    HPEN previous = dc->pen;
    // Reselecting the current pen takes one off and adds one to the same count, so it comes out
    // unchanged.
    --previous->selections;
    ++object->selections;
    dc->pen = object;
    return previous;
  }
  // Null here means refusal, but the first bitmap selected into a memory context also gives null,
  // as there was no previous one.
  if (!dc->memory || (object->selectedIn != nullptr && object->selectedIn != dc))
    return nullptr;
  HBITMAP previous = dc->bitmap;
  // The old link is cleared before the new one is set: when the same bitmap is selected again, the
  // other order would leave it marked as free while still in use.
  if (previous != nullptr)
    previous->selectedIn = nullptr;
  object->selectedIn = dc;
  dc->bitmap = object;
  return previous;
}

bool DeleteObject(HGDIOBJ object) {
  if (object == nullptr || object->stock)
    return false;
  // A selected object is still pointed to by its context, so it must be replaced there, or the
  // context deleted, before it can go.
  if (object->kind == GdiObject::bitmap) {
    if (object->selectedIn != nullptr)
      return false;
    --bitmapCount;
  } else {
    if (object->selections > 0)
      return false;
    --penCount;
  }
  delete object;
  return true;
}

int GetObject(HGDIOBJ object, int size, BITMAP *description) {
  if (object == nullptr || object->kind != GdiObject::bitmap || description == nullptr ||
      size < static_cast<int>(sizeof(BITMAP)))
    return 0;
  description->bmType = 0;
  description->bmWidth = static_cast<std::int16_t>(object->width);
  description->bmHeight = static_cast<std::int16_t>(object->height);
  description->bmWidthBytes = static_cast<std::int16_t>(object->width);
  description->bmPlanes = 1;
  description->bmBitsPixel = 8;
  return static_cast<int>(sizeof(BITMAP));
}

int SetStretchBltMode(HDC dc, int mode) {
  if (dc == nullptr)
    return 0;
  const int previous = dc->stretchMode;
  dc->stretchMode = mode;
  return previous;
}

int GetStretchBltMode(HDC dc) {
  return dc != nullptr ? dc->stretchMode : 0;
}

void MoveTo(HDC dc, int x, int y) {
  if (dc == nullptr)
    return;
  dc->x = x;
  dc->y = y;
  dc->dotPhase = 0;
}

void LineTo(HDC dc, int x, int y) {
  if (dc == nullptr)
    return;
  const Surface s = surfaceOf(dc);
  const int dx = std::abs(x - dc->x), dy = -std::abs(y - dc->y);
  const int stepX = dc->x < x ? 1 : -1, stepY = dc->y < y ? 1 : -1;
  const int width = dc->pen->penWidth, before = (width - 1) / 2;
  const bool dotted = dc->pen->style == PS_DOT;
  const std::uint8_t penColour = dc->pen->colour;
  // A solid line along a row or a column (the staff's lines, stems, bar lines) covers one
  // rectangle: the squares of its pixels, its end point left out. Filled as one, a whole
  // example is drawn in half to two thirds of the time (bench_draw).
  if (!dotted && (dx == 0 || dy == 0) && (dx != 0 || dy != 0)) {
    const int left = std::min(dc->x, x + (dx != 0 ? 1 : 0)),
              right = std::max(dc->x, x - (dx != 0 ? 1 : 0));
    const int top = std::min(dc->y, y + (dy != 0 ? 1 : 0)),
              bottom = std::max(dc->y, y - (dy != 0 ? 1 : 0));
    fillArea(s, left - before, top - before, right - before + width, bottom - before + width,
             penColour);
    dc->x = x;
    dc->y = y;
    return;
  }
  int px = dc->x, py = dc->y, error = dx + dy;
  while (px != x || py != y) {
    std::uint8_t colour = penColour;
    if (dotted && dc->dotPhase++ % (6 * width) >= 3 * width)
      colour = 255;
    if (width == 1)
      writePixel(s, px, py, colour, SRCCOPY);
    else
      for (int row = py - before; row < py - before + width; ++row)
        for (int column = px - before; column < px - before + width; ++column)
          writePixel(s, column, row, colour, SRCCOPY);
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      px += stepX;
    }
    if (twice <= dx) {
      error += dx;
      py += stepY;
    }
  }
  dc->x = x;
  dc->y = y;
}

bool BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy,
            std::uint32_t rop) {
  if (dst == nullptr || src == nullptr || (rop != SRCCOPY && rop != SRCAND))
    return false;
  const Surface d = surfaceOf(dst), s = surfaceOf(src);
  // A block moved within one surface is copied pixel by pixel in reading order.
  if (d.pixels == s.pixels) {
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column)
        writePixel(d, x + column, y + row, readPixel(s, sx + column, sy + row), rop);
    return true;
  }
  // Row by row over the part inside the destination; source pixels outside the source read
  // as white, which a copy writes and an AND leaves alone.
  const int firstColumn = std::max(0, -x), endColumn = std::min(width, d.width - x);
  const int firstRow = std::max(0, -y), endRow = std::min(height, d.height - y);
  if (firstColumn >= endColumn || firstRow >= endRow)
    return true;
  // Splits the columns into white, source and white again. With sx = -3, width 10 and a source 5
  // wide, columns 0 to 2 are outside, 3 to 7 inside and 8 to 9 outside. Clamping the end to
  // firstInside keeps the middle part from getting a negative length.
  const int firstInside = std::clamp(-sx, firstColumn, endColumn);
  const int endInside = std::clamp(s.width - sx, firstInside, endColumn);
  // The bounds grow once by the whole clipped block, including pixels that an AND leaves as they
  // were.
  if (d.written != nullptr)
    include(d.written, x + firstColumn, y + firstRow, x + endColumn, y + endRow);
  for (int row = firstRow; row < endRow; ++row) {
    // Both row pointers stand for column 0 of the block, so one column index addresses the
    // destination and the source.
    std::uint8_t *out = d.pixels + static_cast<std::ptrdiff_t>(y + row) * d.width + x;
    const int sourceRow = sy + row;
    const bool rowInside = sourceRow >= 0 && sourceRow < s.height && endInside > firstInside;
    const std::uint8_t *in =
        rowInside ? s.pixels + static_cast<std::ptrdiff_t>(sourceRow) * s.width + sx : nullptr;
    if (rop == SRCCOPY) {
      if (!rowInside) {
        std::fill(out + firstColumn, out + endColumn, std::uint8_t{255});
        continue;
      }
      std::fill(out + firstColumn, out + firstInside, std::uint8_t{255});
      std::memmove(out + firstInside, in + firstInside,
                   static_cast<std::size_t>(endInside - firstInside));
      std::fill(out + endInside, out + endColumn, std::uint8_t{255});
    } else if (rowInside) {
      for (int column = firstInside; column < endInside; ++column)
        out[column] = static_cast<std::uint8_t>(out[column] & in[column]);
    }
  }
  return true;
}

bool StretchBlt(HDC dst, int x, int y, int dw, int dh, HDC src, int sx, int sy, int sw, int sh,
                std::uint32_t rop) {
  if (dst == nullptr || src == nullptr || (rop != SRCCOPY && rop != SRCAND) || dw <= 0 || dh <= 0 ||
      sw <= 0 || sh <= 0)
    return false;
  const Surface d = surfaceOf(dst), s = surfaceOf(src);
  const bool merge = dst->stretchMode == BLACKONWHITE;
  // A source wholly inside its bitmap (the glyphs, scaled at every resize) is read straight
  // from its rows; any other pixel by pixel.
  const bool inside =
      s.pixels != nullptr && sx >= 0 && sy >= 0 && sx + sw <= s.width && sy + sh <= s.height;
  // The columns' spans are worked out once rather than again for every row, and the source
  // rows of a destination row are merged a whole row at a time: the glyphs of a window at
  // 3840 x 2160 are scaled in a third of the time (bench_draw).
  constexpr int spannedColumns = 4096;
  std::array<int, spannedColumns> firstColumns, lastColumns;
  std::array<std::uint8_t, spannedColumns> mergedRow;
  const bool spanned = dw <= spannedColumns;
  for (int column = 0; spanned && column < dw; ++column)
    sourceSpan(column, dw, sw, merge, firstColumns[column], lastColumns[column]);
  // Only the destination's columns that lie in its surface are worked out.
  const int from = std::max(0, -x), to = std::min(dw, d.width - x);
  for (int row = 0; row < dh && from < to; ++row) {
    const int outY = y + row;
    if (outY < 0 || outY >= d.height)
      continue;
    int firstRow = 0, lastRow = 0;
    sourceSpan(row, dh, sh, merge, firstRow, lastRow);
    if (d.written != nullptr)
      include(d.written, x + from, outY, x + to, outY + 1);
    std::uint8_t *out = d.pixels + static_cast<std::ptrdiff_t>(outY) * d.width + x;
    const std::uint8_t *merged = nullptr;
    if (inside && spanned && sw <= spannedColumns) {
      merged = s.pixels + static_cast<std::ptrdiff_t>(sy + firstRow) * s.width + sx;
      if (lastRow - firstRow > 1) {
        std::copy(merged, merged + sw, mergedRow.begin());
        for (int r = firstRow + 1; r < lastRow; ++r) {
          const std::uint8_t *source =
              s.pixels + static_cast<std::ptrdiff_t>(sy + r) * s.width + sx;
          for (int c = 0; c < sw; ++c)
            mergedRow[c] = static_cast<std::uint8_t>(mergedRow[c] & source[c]);
        }
        merged = mergedRow.data();
      }
    }
    const std::uint8_t keep = rop == SRCAND ? 255 : 0; // what of the destination stays
    if (merged != nullptr) {
      for (int column = from; column < to; ++column) {
        std::uint8_t value = 255;
        for (int c = firstColumns[column]; c < lastColumns[column]; ++c)
          value = static_cast<std::uint8_t>(value & merged[c]);
        out[column] = static_cast<std::uint8_t>((out[column] | ~keep) & value);
      }
      continue;
    }
    for (int column = from; column < to; ++column) {
      int firstColumn = 0, lastColumn = 0;
      sourceSpan(column, dw, sw, merge, firstColumn, lastColumn);
      std::uint8_t value = 255;
      for (int r = firstRow; r < lastRow; ++r)
        for (int c = firstColumn; c < lastColumn; ++c)
          value = static_cast<std::uint8_t>(value & readPixel(s, sx + c, sy + r));
      out[column] = static_cast<std::uint8_t>((out[column] | ~keep) & value);
    }
  }
  return true;
}

RECT GetWrittenBounds(HDC dc) {
  return dc != nullptr && !dc->memory ? dc->written : RECT{};
}

int GetPixel(HDC dc, int x, int y) {
  if (dc == nullptr)
    return -1;
  const Surface s = surfaceOf(dc);
  // Checked here as well because readPixel answers 255 outside the surface, which could not be
  // told from a white pixel.
  if (x < 0 || y < 0 || x >= s.width || y >= s.height)
    return -1;
  return readPixel(s, x, y);
}

const std::uint8_t *bitmapPixels(HBITMAP bitmap) {
  if (bitmap == nullptr || bitmap->kind != GdiObject::bitmap)
    return nullptr;
  return bitmap->pixels.data();
}

int liveDeviceContexts() {
  return contextCount;
}
int liveBitmaps() {
  return bitmapCount;
}
int livePens() {
  return penCount;
}
