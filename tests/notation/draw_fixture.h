// A button surface and a glyph cache of marker glyphs at the worked metrics (line spacing
// 8, note width 9, accidental width 6, clef width 22, staff top 48). Each marker glyph is
// black at the four corners of its glyph box and at (1, 1 + glyph), white elsewhere, so a
// picture shows where and how (copied or ANDed) each glyph landed.
#pragma once

#include "generation/data_model.h"
#include "notation/draw_example.h"
#include "notation/drawing_objects.h"
#include "notation/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A picture of the button as text rows, '#' black.
class Picture {
public:
  Picture(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), 255) {}
  int width() const { return width_; }
  std::uint8_t *data() { return pixels_.data(); }
  bool black(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ &&
           pixels_[static_cast<std::size_t>(y * width_ + x)] == 0;
  }
  void set(int x, int y) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
      pixels_[static_cast<std::size_t>(y * width_ + x)] = 0;
  }
  // Lines as MoveTo/LineTo draw them, without their end points.
  void horizontal(int x0, int x1, int y) {
    for (int x = x0; x != x1; x += x0 < x1 ? 1 : -1)
      set(x, y);
  }
  void vertical(int x, int y0, int y1) {
    for (int y = y0; y != y1; y += y0 < y1 ? 1 : -1)
      set(x, y);
  }
  void marker(Glyph g, int x, int y, int w, int h) {
    set(x, y);
    set(x + w - 1, y);
    set(x, y + h - 1);
    set(x + w - 1, y + h - 1);
    set(x + 1, y + 1 + g);
  }
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (int y = 0; y < height_; ++y) {
      std::string row;
      for (int x = 0; x < width_; ++x)
        row += black(x, y) ? '#' : '.';
      out.push_back(row);
    }
    return out;
  }
  friend bool operator==(const Picture &, const Picture &) = default;
  // The pixels where two pictures differ, "x,y(+)" for black only here, "(-)" for missing.
  std::string differences(const Picture &expected) const {
    std::string out;
    int count = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (black(x, y) != expected.black(x, y) && count++ < 24)
          out += " " + std::to_string(x) + "," + std::to_string(y) + (black(x, y) ? "(+)" : "(-)");
    return out + (count > 24 ? " ... " + std::to_string(count) + " in all" : "");
  }

private:
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
};

inline constexpr int LS = 8, NW = 9, AW = 6, CW = 22, TOP = 48;

class DrawTest : public testing::Test {
protected:
  void SetUp() override {
    staffMetrics = {LS, NW, AW, CW, TOP};
    const int sizes[glyphCount][4] = {{NW, LS + 1, NW, LS + 1}, {NW, 2 * LS, AW, 2 * LS},
                                      {NW, 2 * LS, AW, 2 * LS}, {NW, 2 * LS, AW, 2 * LS},
                                      {CW, 8 * LS, CW, 8 * LS}, {CW, 4 * LS, CW, 4 * LS},
                                      {CW, 4 * LS, CW, 4 * LS}};
    for (int g = 0; g < glyphCount; ++g) {
      Picture glyph(sizes[g][0], sizes[g][1]);
      glyph.marker(static_cast<Glyph>(g), 0, 0, sizes[g][2], sizes[g][3]);
      glyphCache.bitmaps[g] = CreateBitmapFromPixels(sizes[g][0], sizes[g][1], glyph.data());
      glyphCache.contexts[g] = CreateCompatibleDC(nullptr);
      SelectObject(glyphCache.contexts[g], glyphCache.bitmaps[g]);
    }
    rebuildLinePens();
    testOptions = TestOptions{};
    testSet = TestSet{};
  }
  void TearDown() override { deleteGlyphCache(); }

  // Draws example `example` with the request given into a fresh white picture.
  Picture draw(std::uint16_t action, std::uint16_t state = 0, int example = 0, int width = 196,
               int height = 128) {
    Picture p(width, height);
    request(p, action, state, example);
    return p;
  }
  // True when the drawing reports a whole example drawn.
  bool request(Picture &p, std::uint16_t action, std::uint16_t state, int example = 0,
               int height = 128) {
    HDC dc = CreateSurfaceDC(p.data(), p.width(), height);
    DRAWITEMSTRUCT r;
    r.CtlID = static_cast<std::uint16_t>(260 + example);
    r.itemAction = action;
    r.itemState = state;
    r.hDC = dc;
    r.rcItem = {0, 0, static_cast<std::int16_t>(p.width()), static_cast<std::int16_t>(height)};
    const bool whole = drawExample(&r);
    DeleteDC(dc);
    return whole;
  }

  // What every whole example shows besides clef, signature and notes.
  static void staffAndBars(Picture &p, int width) {
    for (int k = 0; k < 5; ++k)
      p.horizontal(2, width - 3, TOP + k * LS);
    for (int x : {2, 3, width - 3, width - 4})
      p.vertical(x, TOP, TOP + 4 * LS);
  }
  static void trebleClef(Picture &p, int x) { p.marker(trebleGlyph, x, TOP - 2 * LS, CW, 8 * LS); }
};

// Names the differing pixels on a mismatch.
#define EXPECT_PICTURE(actual, expected)                                                           \
  EXPECT_TRUE((actual) == (expected)) << "differences:" << (actual).differences(expected)
