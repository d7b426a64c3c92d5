// The glyph images keep the proportions and reference points that the drawing places
// them by. Positions are given in the images' reference frames (the sizes 32 x 32, 32 x 64,
// 33 x 89, 31 x 34), of which every image is a whole multiple.
#include "resources/glyphs/glyph_images.h"
#include "resources/program_resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Frame {
  const GlyphImage *image;
  int scale;
  bool black(int x, int y) const {
    const int rowBytes = (image->width + 7) / 8;
    return (image->bits[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
  }
  // Any black pixel in the reference-frame rectangle [x0, x1) x [y0, y1).
  bool inkIn(int x0, int y0, int x1, int y1) const {
    for (int y = y0 * scale; y < y1 * scale; ++y)
      for (int x = x0 * scale; x < x1 * scale; ++x)
        if (black(x, y))
          return true;
    return false;
  }
  // Every pixel black in the rectangle.
  bool solid(int x0, int y0, int x1, int y1) const {
    for (int y = y0 * scale; y < y1 * scale; ++y)
      for (int x = x0 * scale; x < x1 * scale; ++x)
        if (!black(x, y))
          return false;
    return true;
  }
};

Frame frame(const char *name, int referenceWidth, int referenceHeight) {
  const GlyphImage *image = findGlyphImage(name);
  EXPECT_NE(image, nullptr) << name;
  EXPECT_EQ(image->width % referenceWidth, 0) << name;
  EXPECT_EQ(image->width / referenceWidth, image->height / referenceHeight) << name;
  EXPECT_EQ(image->height % referenceHeight, 0) << name;
  return {image, image->width / referenceWidth};
}

TEST(GlyphImages, LookupByTheNamesTheProgramLoads) {
  for (const char *name : {"FullNote", "Sharp", "Flat", "Natural", "Treble", "Alto", "Bass"})
    EXPECT_NE(findGlyphImage(name), nullptr) << name;
  EXPECT_EQ(findGlyphImage("Crotchet"), nullptr);
  EXPECT_EQ(LoadBitmap(openModule(&programResources), "Crotchet"), nullptr);
}

TEST(GlyphImages, NoteHeadTouchesAllFourEdgesAndIsSolidInTheMiddle) {
  const Frame f = frame("FullNote", 32, 32);
  EXPECT_TRUE(f.inkIn(0, 0, 1, 32));
  EXPECT_TRUE(f.inkIn(31, 0, 32, 32));
  EXPECT_TRUE(f.inkIn(0, 0, 32, 1));
  EXPECT_TRUE(f.inkIn(0, 31, 32, 32));
  EXPECT_TRUE(f.solid(8, 8, 24, 24));
  EXPECT_FALSE(f.inkIn(0, 0, 2, 2)); // an oval, not a square
}

TEST(GlyphImages, AccidentalsStrokesWhereThePlacementExpectsThem) {
  const Frame sharp = frame("Sharp", 32, 64);
  EXPECT_TRUE(sharp.solid(7, 20, 9, 56));  // left stroke, with the bars overhanging it
  EXPECT_TRUE(sharp.solid(23, 8, 25, 44)); // right stroke near column 23
  EXPECT_FALSE(sharp.inkIn(0, 0, 6, 12));  // the bars, not the strokes, reach the edges
  EXPECT_FALSE(sharp.inkIn(11, 0, 20, 8)); // open above and below the bars
  EXPECT_FALSE(sharp.inkIn(11, 56, 20, 64));

  const Frame flat = frame("Flat", 32, 64);
  EXPECT_TRUE(flat.solid(0, 0, 6, 64));    // the stroke, six columns, full height
  EXPECT_FALSE(flat.inkIn(6, 0, 32, 26));  // nothing right of it above the bowl
  EXPECT_TRUE(flat.inkIn(20, 27, 32, 64)); // the bowl on the lower rows
  EXPECT_FALSE(flat.solid(8, 38, 16, 46)); // and hollow

  const Frame natural = frame("Natural", 32, 64);
  EXPECT_TRUE(natural.solid(2, 0, 4, 47)); // left stroke from the top to row 47
  EXPECT_FALSE(natural.inkIn(0, 49, 12, 64));
  EXPECT_TRUE(natural.solid(23, 14, 25, 64)); // right stroke from row 14 to the bottom
  EXPECT_FALSE(natural.inkIn(20, 0, 32, 12));
}

TEST(GlyphImages, ClefsSpanTheirStaffPositions) {
  // Treble: eight spaces high, the staff from 2 to 6 spaces; the curl round the G line (5).
  const Frame treble = frame("Treble", 33, 89);
  EXPECT_TRUE(treble.inkIn(0, 0, 33, 11));   // reaches above the staff
  EXPECT_TRUE(treble.inkIn(0, 78, 33, 89));  // and below it
  EXPECT_TRUE(treble.inkIn(0, 52, 8, 60));   // the curl's left side near the G line
  EXPECT_TRUE(treble.inkIn(26, 52, 33, 60)); // and its right side
  // Alto: the staff's height, two bars at the left, symmetric about the middle line.
  const Frame alto = frame("Alto", 32, 64);
  EXPECT_TRUE(alto.solid(0, 0, 7, 64));
  EXPECT_TRUE(alto.inkIn(12, 31, 16, 33)); // the halves meet at mid-height
  for (int y = 0; y < 64 * alto.scale; ++y)
    for (int x = 0; x < 32 * alto.scale; ++x)
      ASSERT_EQ(alto.black(x, y), alto.black(x, 64 * alto.scale - 1 - y)) << x << "," << y;
  // Bass: top line to bottom line, dots at the right either side of the F line (8.5).
  const Frame bass = frame("Bass", 31, 34);
  EXPECT_TRUE(bass.inkIn(0, 0, 31, 2));
  EXPECT_TRUE(bass.inkIn(0, 31, 31, 34));
  EXPECT_TRUE(bass.inkIn(25, 3, 31, 7));
  EXPECT_TRUE(bass.inkIn(25, 11, 31, 15));
  EXPECT_FALSE(bass.inkIn(25, 8, 31, 9)); // the line itself runs between the dots
}

TEST(GlyphImages, IconAtEveryLauncherSizeIsAPng) {
  for (const IconImage &icon : aurelIcons) {
    ASSERT_GT(icon.pngSize, 24u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(icon.png) + 1, 3), "PNG");
    const int width = icon.png[16] << 24 | icon.png[17] << 16 | icon.png[18] << 8 | icon.png[19];
    EXPECT_EQ(width, icon.size);
  }
}

} // namespace
