/*
 * Checks the window layout arithmetic against fixed pixel values, then the glyph bitmaps stretched
 * to the resulting sizes. The plain tests call computeLayout alone and need no drawing objects.
 * The fixture's tests put the computed staff metrics into the shared staffMetrics, rebuild the
 * shared glyphCache and read bitmaps and pixels back through GDI calls. Drawing objects must exist
 * before a rebuild, and the live counts taken before their creation must be reached again after
 * their deletion.
 */
#include "notation/drawing_objects.h"
#include "notation/layout.h"
#include "platform/gdi/gdi_probes.h"
#include "resources/glyphs/glyph_images.h"
#include "resources/program_resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// EXPECT rather than ASSERT, so one wrong coordinate still lets the others be reported.
void expectPlacement(const Placement &p, int x, int y, int w, int h) {
  EXPECT_EQ(p.x, x);
  EXPECT_EQ(p.y, y);
  EXPECT_EQ(p.width, w);
  EXPECT_EQ(p.height, h);
}

TEST(Layout, Window640x400WithLineHeight16PlacesEveryControl) {
  const MainWindowLayout l = computeLayout(640, 400, 16);
  EXPECT_EQ(l.buttonUnit, 30);
  // A button is 3 units of 30 wide with 1 unit between, so x grows by 120; the last one ends at
  // 600. The row's y is 400 - 2 x 16 = 368.
  const int commandX[5] = {30, 150, 270, 390, 510};
  for (int b = 0; b < 5; ++b)
    expectPlacement(l.commandButtons[b], commandX[b], 368, 90, 24);
  // The buttons run row by row: e = 4 is column 1, row 1, at (222, 192). The steps are 196 + 13 =
  // 209 across and 128 + 32 = 160 down.
  const int exampleX[3] = {13, 222, 431}, exampleY[2] = {32, 192};
  for (int e = 0; e < 6; ++e)
    expectPlacement(l.exampleButtons[e], exampleX[e % 3], exampleY[e / 3], 196, 128);
  // Centred, with 160 pixels on both sides; it ends at 352, one line height above the command
  // buttons.
  expectPlacement(l.statusLine, 160, 336, 320, 16);
  EXPECT_EQ(l.staff.lineSpacing, 8);
  EXPECT_EQ(l.staff.noteWidth, 9);
  EXPECT_EQ(l.staff.accidentalWidth, 6);
  EXPECT_EQ(l.staff.clefWidth, 22);
  EXPECT_EQ(l.staff.staffTop, 48);
}

// Negative dividends truncate toward zero; the metrics never drop below 2; products that
// leave 16 bits (23 x W from W = 1425) stay exact.
TEST(Layout, TruncationMinimaAndWideProducts) {
  struct Case {
    std::int16_t w, h, l;
    int buttonUnit, rowTop, gapY, exampleWidth, exampleHeight;
    int lineSpacing, noteWidth, accidentalWidth, clefWidth, staffTop;
  };
  // The example widths are 23 x W / 75, truncated: 23 x 1425 = 32775 no longer fits a signed
  // 16-bit integer and gives 437. In the window 65 high, 65 - 5 x 16 = -15, and -15 / 10 gives the
  // gap -1, where rounding down would give -2.
  const Case cases[] = {
      {0, 0, 16, 0, -32, -8, 0, -32, 2, 2, 1, 5, -12},
      {640, 65, 16, 30, 33, -1, 196, -6, 2, 9, 6, 22, -2},
      {1425, 800, 16, 68, 768, 72, 437, 288, 18, 20, 15, 50, 108},
      {1920, 1080, 17, 91, 1046, 99, 588, 398, 25, 27, 20, 67, 149},
      {32767, 32767, 16, 1560, 32735, 3268, 10048, 13074, 817, 457, 342, 1142, 4902},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " / " << c.l);
    const MainWindowLayout l = computeLayout(c.w, c.h, c.l);
    EXPECT_EQ(l.buttonUnit, c.buttonUnit);
    EXPECT_EQ(l.commandButtons[0].y, c.rowTop);
    EXPECT_EQ(l.exampleButtons[0].y, c.gapY);
    EXPECT_EQ(l.exampleButtons[0].width, c.exampleWidth);
    EXPECT_EQ(l.exampleButtons[0].height, c.exampleHeight);
    EXPECT_EQ(l.staff.lineSpacing, c.lineSpacing);
    EXPECT_EQ(l.staff.noteWidth, c.noteWidth);
    EXPECT_EQ(l.staff.accidentalWidth, c.accidentalWidth);
    EXPECT_EQ(l.staff.clefWidth, c.clefWidth);
    EXPECT_EQ(l.staff.staffTop, c.staffTop);
  }
}

// The cache over the real glyph images, rebuilt for a series of window sizes.
class GlyphCacheTest : public testing::Test {
protected:
  // The counts are taken before the first object is made, so they are the baseline for TearDown
  // and for the counts inside the tests.
  void SetUp() override {
    contexts = liveDeviceContexts();
    bitmaps = liveBitmaps();
    makeDrawingObjects(openModule(&programResources));
    windowDC = CreateSurfaceDC(nullptr, 0, 0);
  }
  // Everything is deleted before the counts are compared, so a bitmap or context left behind by a
  // rebuild fails the test here.
  void TearDown() override {
    deleteDrawingObjects();
    DeleteDC(windowDC);
    EXPECT_EQ(liveDeviceContexts(), contexts);
    EXPECT_EQ(liveBitmaps(), bitmaps);
  }
  // The rebuild is handed only the device context, so the new metrics have to be in staffMetrics
  // before the call.
  void layOut(std::int16_t w, std::int16_t h, std::int16_t l) {
    staffMetrics = computeLayout(w, h, l).staff;
    rebuildGlyphCache(windowDC);
  }
  // Width and height of the black pixels of a cache entry, measured from (0, 0).
  void inkExtent(Glyph g, int &width, int &height) {
    BITMAP b;
    GetObject(glyphCache.bitmaps[g], static_cast<int>(sizeof b), &b);
    // An entry without black pixels reports 0 x 0. Blank columns on the left count towards the
    // extent: ink at x = 5 alone gives a width of 6.
    width = height = 0;
    for (int y = 0; y < b.bmHeight; ++y)
      for (int x = 0; x < b.bmWidth; ++x)
        if (GetPixel(glyphCache.contexts[g], x, y) == 0) {
          width = std::max(width, x + 1);
          height = std::max(height, y + 1);
        }
  }
  int contexts = 0, bitmaps = 0;
  HDC windowDC = nullptr;
};

TEST_F(GlyphCacheTest, SizesModesAndCountsAfterManyResizes) {
  const std::int16_t sizes[][3] = {{640, 400, 16}, {0, 0, 16},      {1920, 1080, 17},
                                   {300, 200, 14}, {1280, 800, 16}, {4000, 3000, 30}};
  for (int round = 0; round < 20; ++round)
    for (const auto &s : sizes) {
      layOut(s[0], s[1], s[2]);
      SCOPED_TRACE(testing::Message() << s[0] << " x " << s[1] << " / " << s[2]);
      const StaffMetrics &m = staffMetrics;
      struct Expected {
        int bitmapWidth, bitmapHeight, glyphWidth, glyphHeight;
      };
      // Indexed by Glyph, so the rows must keep the enum's order. Rows 1 to 3 have bitmaps as wide
      // as a note but glyphs only accidentalWidth wide: at 640 x 400 that is 6 of 9 columns.
      const Expected expected[glyphCount] = {
          {m.noteWidth, m.lineSpacing + 1, m.noteWidth, m.lineSpacing + 1},
          {m.noteWidth, 2 * m.lineSpacing, m.accidentalWidth, 2 * m.lineSpacing},
          {m.noteWidth, 2 * m.lineSpacing, m.accidentalWidth, 2 * m.lineSpacing},
          {m.noteWidth, 2 * m.lineSpacing, m.accidentalWidth, 2 * m.lineSpacing},
          {m.clefWidth, 8 * m.lineSpacing, m.clefWidth, 8 * m.lineSpacing},
          {m.clefWidth, 4 * m.lineSpacing, m.clefWidth, 4 * m.lineSpacing},
          {m.clefWidth, 4 * m.lineSpacing, m.clefWidth, 4 * m.lineSpacing}};
      for (int g = 0; g < glyphCount; ++g) {
        BITMAP b;
        GetObject(glyphCache.bitmaps[g], static_cast<int>(sizeof b), &b);
        EXPECT_EQ(b.bmWidth, expected[g].bitmapWidth) << glyphSourceNames[g];
        EXPECT_EQ(b.bmHeight, expected[g].bitmapHeight) << glyphSourceNames[g];
        EXPECT_EQ(GetStretchBltMode(glyphCache.contexts[g]),
                  g == noteHeadGlyph ? COLORONCOLOR : BLACKONWHITE);
        // Sizes and modes are checked in all 20 rounds, the pixel-by-pixel scan in the first
        // alone.
        if (round > 0)
          continue;
        // Every glyph fills its stretched size and goes no further.
        int width = 0, height = 0;
        inkExtent(static_cast<Glyph>(g), width, height);
        EXPECT_LE(width, expected[g].glyphWidth) << glyphSourceNames[g];
        EXPECT_LE(height, expected[g].glyphHeight) << glyphSourceNames[g];
        // At least three quarters, in integers: for an expected width of 22, 17 passes (68 >= 66)
        // and 16 fails (64).
        EXPECT_GE(4 * width, 3 * expected[g].glyphWidth) << glyphSourceNames[g];
        EXPECT_GE(4 * height, 3 * expected[g].glyphHeight) << glyphSourceNames[g];
      }
      // Sources and cache: seven bitmaps each; seven cache contexts and the window's.
      EXPECT_EQ(liveDeviceContexts(), contexts + 8);
      // Compared after each rebuild, so one that kept its old bitmaps would already show at the
      // second size.
      EXPECT_EQ(liveBitmaps(), bitmaps + 14);
    }
}

// At the smallest staff sizes the sharp and the natural stay open: across the middle of the
// sign, at the note's centre, a white gap lies between their two strokes. The alto clef
// keeps a white column between its thick and its thin bar.
TEST_F(GlyphCacheTest, AccidentalsAndAltoClefStayOpenWhenShrunkToTheSmallestSizes) {
  const std::int16_t sizes[][2] = {{480, 325}, {560, 360}, {640, 400}, {640, 480}, {700, 450}};
  for (const auto &s : sizes) {
    layOut(s[0], s[1], 17);
    const StaffMetrics &m = staffMetrics;
    for (const Glyph g : {sharpGlyph, naturalGlyph}) {
      SCOPED_TRACE(testing::Message() << glyphSourceNames[g] << " at line spacing " << m.lineSpacing
                                      << ", width " << m.accidentalWidth);
      std::string row;
      for (int x = 0; x < m.accidentalWidth; ++x)
        row += GetPixel(glyphCache.contexts[g], x, m.lineSpacing) == 0 ? '#' : '.';
      // Looks for black, white, black from left to right; white before the first stroke is
      // allowed. "#..#.." passes and ".###.." fails, as no black follows the gap. Without any
      // black, left is npos and the search from there gives npos too.
      const std::size_t left = row.find('#'), gap = row.find('.', left);
      EXPECT_TRUE(left != std::string::npos && gap != std::string::npos &&
                  row.find('#', gap) != std::string::npos)
          << row;
    }
    std::string columns; // 'w' for a column white from top to bottom
    for (int x = 0; x < m.clefWidth / 2; ++x) {
      bool white = true;
      for (int y = 0; y < 4 * m.lineSpacing; ++y)
        white = white && GetPixel(glyphCache.contexts[altoGlyph], x, y) != 0;
      columns += white ? 'w' : 'b';
    }
    const std::size_t gap = columns.find('w');
    // Unlike the row check above, the first column must hold ink: "bbwb" passes, while "wbwb"
    // fails because gap is 0.
    EXPECT_TRUE(gap != std::string::npos && gap > 0 && columns.find('b', gap) != std::string::npos)
        << "alto at line spacing " << m.lineSpacing << ": " << columns;
  }
}

} // namespace
