#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_probes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A white surface of its own with a context over it; rows() shows it as text, '#' black.
struct Surface {
  int width, height;
  std::vector<std::uint8_t> pixels;
  HDC dc;
  Surface(int w, int h)
      : width(w), height(h), pixels(static_cast<std::size_t>(w * h), 255),
        dc(CreateSurfaceDC(pixels.data(), w, h)) {}
  ~Surface() { DeleteDC(dc); }
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (int y = 0; y < height; ++y) {
      std::string row;
      for (int x = 0; x < width; ++x)
        row += pixels[static_cast<std::size_t>(y * width + x)] == 0 ? '#' : '.';
      out.push_back(row);
    }
    return out;
  }
};

// A memory context holding a bitmap made from text rows ('#' black).
struct Picture {
  HDC dc;
  HBITMAP bitmap;
  explicit Picture(const std::vector<std::string> &rows) {
    std::vector<std::uint8_t> pixels;
    for (const std::string &row : rows)
      for (char c : row)
        pixels.push_back(c == '#' ? 0 : 255);
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateBitmapFromPixels(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
                                    pixels.data());
    SelectObject(dc, bitmap);
  }
  ~Picture() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

TEST(Lines, LeaveOutTheirEndPointAndMoveTheCurrentPosition) {
  Surface s(6, 5);
  MoveTo(s.dc, 1, 1);
  LineTo(s.dc, 5, 1); // x 1..4
  LineTo(s.dc, 5, 4); // from the end point, which the first line left out: x 5, y 1..3
  MoveTo(s.dc, 0, 4);
  LineTo(s.dc, 0, 4); // a line to its own start draws nothing
  MoveTo(s.dc, 3, 4);
  LineTo(s.dc, 0, 1); // leftward diagonal: (3,4) (2,3) (1,2)
  EXPECT_EQ(s.rows(), (std::vector<std::string>{"......", ".#####", ".#...#", "..#..#", "...#.."}));
}

TEST(Lines, StockWhitePenPaintsOverBlackAndDrawingOutsideIsClipped) {
  Surface s(4, 2);
  MoveTo(s.dc, -3, 0);
  LineTo(s.dc, 9, 0);
  HGDIOBJ previous = SelectObject(s.dc, GetStockObject(WHITE_PEN));
  EXPECT_EQ(previous, GetStockObject(BLACK_PEN)); // a new context draws in black
  MoveTo(s.dc, 1, 0);
  LineTo(s.dc, 3, 0);
  EXPECT_EQ(s.rows(), (std::vector<std::string>{"#..#", "...."}));
  EXPECT_EQ(GetPixel(s.dc, 4, 0), -1);
  EXPECT_EQ(GetPixel(s.dc, 0, 0), 0);
}

TEST(Lines, DottedPenDrawsThreeOnThreeOffWithWhiteGapsAcrossJoinedLines) {
  Surface s(14, 2);
  MoveTo(s.dc, 0, 1);
  LineTo(s.dc, 14, 1); // a black line under the dots shows the gaps painted white
  HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  SelectObject(s.dc, dotted);
  MoveTo(s.dc, 0, 1);
  LineTo(s.dc, 5, 1);
  LineTo(s.dc, 14, 1); // the pattern runs on from the first line
  MoveTo(s.dc, 0, 0);
  LineTo(s.dc, 4, 0); // a new MoveTo starts the pattern afresh
  EXPECT_EQ(s.rows(), (std::vector<std::string>{"###...........", "###...###...##"}));
  SelectObject(s.dc, GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(dotted));
}

// A wide pen paints the square of its width centred on every pixel of the line, the extra
// pixel of an even width to the right and below; a wide dotted pen's dots and gaps grow alike.
TEST(Lines, WidePensPaintSquaresCentredOnTheLineAndDotsGrowWithThem) {
  Surface s(16, 9);
  HPEN three = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  HPEN two = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  HPEN dotted = CreatePen(PS_DOT, 2, RGB(0, 0, 0));
  SelectObject(s.dc, three);
  MoveTo(s.dc, 1, 2);
  LineTo(s.dc, 5, 2);
  SelectObject(s.dc, two);
  MoveTo(s.dc, 8, 0);
  LineTo(s.dc, 8, 4);
  MoveTo(s.dc, 0, 7);
  LineTo(s.dc, 16, 7); // black under the dots shows their gaps painted white
  SelectObject(s.dc, dotted);
  MoveTo(s.dc, 0, 7);
  LineTo(s.dc, 16, 7);
  EXPECT_EQ(s.rows(),
            (std::vector<std::string>{"........##......", "######..##......", "######..##......",
                                      "######..##......", "........##......", "................",
                                      "................", "######......####", "######......####"}));
  SelectObject(s.dc, GetStockObject(BLACK_PEN));
  for (HPEN pen : {three, two, dotted})
    EXPECT_TRUE(DeleteObject(pen));
}

TEST(BlockTransfer, CopyReplacesAndAndOnlyBlackens) {
  Picture glyph({"#.", ".#"});
  Surface s(5, 2);
  MoveTo(s.dc, 0, 0);
  LineTo(s.dc, 5, 0);
  BitBlt(s.dc, 0, 0, 2, 2, glyph.dc, 0, 0, SRCCOPY);
  BitBlt(s.dc, 2, 0, 2, 2, glyph.dc, 0, 0, SRCAND);
  BitBlt(s.dc, 4, 0, 2, 2, glyph.dc, 0, 0, SRCAND); // clipped at the right edge
  EXPECT_EQ(s.rows(), (std::vector<std::string>{"#.###", ".#.#."}));
}

// The written bounds hold every pixel written and no more, clipped to the surface; memory
// contexts keep none.
TEST(WrittenBounds, HoldEveryPixelWrittenThroughTheSurfaceContext) {
  Surface s(8, 6);
  RECT none = GetWrittenBounds(s.dc);
  EXPECT_LE(none.right, none.left);
  MoveTo(s.dc, 2, 1);
  LineTo(s.dc, 5, 1);
  RECT r = GetWrittenBounds(s.dc);
  EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{2, 1, 5, 2}));
  Picture glyph({"##", "##"});
  BitBlt(s.dc, 7, 4, 2, 2, glyph.dc, 0, 0, SRCAND); // clipped at the right edge
  r = GetWrittenBounds(s.dc);
  EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{2, 1, 8, 6}));
  BitBlt(glyph.dc, 0, 0, 1, 1, s.dc, 0, 0, SRCCOPY);
  r = GetWrittenBounds(glyph.dc);
  EXPECT_LE(r.right, r.left);
}

TEST(Stretch, EnlargingRepeatsEachPixelInBothModes) {
  for (int mode : {BLACKONWHITE, COLORONCOLOR}) {
    Picture glyph({"#.", ".#"});
    Surface s(4, 4);
    SetStretchBltMode(s.dc, mode);
    StretchBlt(s.dc, 0, 0, 4, 4, glyph.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(s.rows(), (std::vector<std::string>{"##..", "##..", "..##", "..##"})) << mode;
  }
}

TEST(Stretch, ShrinkingKeepsThinStrokesOnlyInBlackOnWhite) {
  // A one-pixel cross in an 8 x 8 picture, shrunk to 4 x 4: dropping rows and columns
  // keeps the odd ones and loses both strokes; merging them ANDs the black in.
  const std::vector<std::string> cross = {"..#.....", "..#.....", "########", "..#.....",
                                          "..#.....", "..#.....", "..#.....", "..#....."};
  Picture glyph(cross);
  Surface merged(4, 4), dropped(4, 4);
  EXPECT_EQ(GetStretchBltMode(merged.dc), BLACKONWHITE); // the default of every context
  SetStretchBltMode(dropped.dc, COLORONCOLOR);
  StretchBlt(merged.dc, 0, 0, 4, 4, glyph.dc, 0, 0, 8, 8, SRCCOPY);
  StretchBlt(dropped.dc, 0, 0, 4, 4, glyph.dc, 0, 0, 8, 8, SRCCOPY);
  EXPECT_EQ(merged.rows(), (std::vector<std::string>{".#..", "####", ".#..", ".#.."}));
  EXPECT_EQ(dropped.rows(), (std::vector<std::string>{"....", "....", "....", "...."}));
}

TEST(Stretch, UnevenShrinkSpreadsTheSourceOverTheDestination) {
  Picture glyph({"#....", ".....", "....#"});
  Surface merged(2, 2), dropped(2, 2);
  SetStretchBltMode(dropped.dc, COLORONCOLOR);
  StretchBlt(merged.dc, 0, 0, 2, 2, glyph.dc, 0, 0, 5, 3, SRCCOPY);
  StretchBlt(dropped.dc, 0, 0, 2, 2, glyph.dc, 0, 0, 5, 3, SRCCOPY);
  EXPECT_EQ(merged.rows(), (std::vector<std::string>{"#.", ".#"}));
  EXPECT_EQ(dropped.rows(), (std::vector<std::string>{"..", ".."})); // keeps (1, 0) and (3, 2)
}

// Clipped at the surface's edges, SRCAND only blackens and the written bounds hold what
// lies inside; a source reaching past its bitmap reads white there; a destination wider than
// any window is scaled alike.
TEST(Stretch, ClipsAndAndsAndReadsWhiteOutsideTheSource) {
  Picture glyph({"#.", ".#"});
  Surface s(3, 3);
  s.pixels[2] = s.pixels[6] = 0; // (2, 0) and (0, 2) black
  // Enlarged to {"##..", "##..", "..##", "..##"}, one pixel up and left of the surface.
  StretchBlt(s.dc, -1, -1, 4, 4, glyph.dc, 0, 0, 2, 2, SRCAND);
  EXPECT_EQ(s.rows(), (std::vector<std::string>{"#.#", ".##", "###"}));
  const RECT r = GetWrittenBounds(s.dc);
  EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{0, 0, 3, 3}));

  Surface outside(4, 2);
  StretchBlt(outside.dc, 0, 0, 4, 2, glyph.dc, -1, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(outside.rows(), (std::vector<std::string>{"..##", "..##"}));

  Surface wide(5000, 2);
  StretchBlt(wide.dc, 0, 0, 5000, 2, glyph.dc, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(wide.rows(),
            (std::vector<std::string>{std::string(2500, '#') + std::string(2500, '.'),
                                      std::string(2500, '.') + std::string(2500, '#')}));
}

TEST(Objects, CountsFollowCreationAndDeletionAndSelectedObjectsStay) {
  const int contexts = liveDeviceContexts(), bitmaps = liveBitmaps(), pens = livePens();
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 2);
  HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  EXPECT_EQ(liveDeviceContexts(), contexts + 1);
  EXPECT_EQ(liveBitmaps(), bitmaps + 1);
  EXPECT_EQ(livePens(), pens + 1);

  EXPECT_EQ(SelectObject(dc, bitmap), nullptr);
  SelectObject(dc, pen);
  HDC other = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(other, bitmap), nullptr); // in one context at a time
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(GetStockObject(WHITE_PEN)));
  EXPECT_EQ(liveBitmaps(), bitmaps + 1);

  BITMAP description;
  EXPECT_EQ(GetObject(bitmap, static_cast<int>(sizeof description), &description),
            static_cast<int>(sizeof description));
  EXPECT_EQ(description.bmType, 0);
  EXPECT_EQ(description.bmWidth, 3);
  EXPECT_EQ(description.bmHeight, 2);
  EXPECT_EQ(GetPixel(dc, 2, 1), 255); // a new bitmap is white

  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteDC(other));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(liveDeviceContexts(), contexts);
  EXPECT_EQ(liveBitmaps(), bitmaps);
  EXPECT_EQ(livePens(), pens);
}

} // namespace
