// At a line weight w every line of the drawing is w pixels wide: each pixel of the 1-pixel
// line grows to the w x w square centred on it, except where an edge is held: a stem's
// outer edge stays on the head's edge, and the focus frame, the gap inside it and the two
// lines of each bar line each take w columns from the button's edge inward.
#include "draw_fixture.h"

namespace {

class WeightTest : public DrawTest {
protected:
  void useWeight(int w) {
    staffMetrics.lineWeight = static_cast<std::int16_t>(w);
    rebuildLinePens();
  }
};

void fill(Picture &p, int x0, int x1, int y0, int y1) {
  for (int y = y0; y < y1; ++y)
    p.horizontal(x0, x1, y);
}

// A 1-pixel line over [x0, x1) x [y0, y1), grown to weight w about its own pixels.
void grown(Picture &p, int w, int x0, int x1, int y0, int y1) {
  const int before = (w - 1) / 2;
  fill(p, x0 - before, x1 - 1 - before + w, y0 - before, y1 - 1 - before + w);
}

TEST_F(WeightTest, EveryLineTakesTheWeightCentredWhereItsOnePixelLineWas) {
  testOptions.noteCount = 2;
  testSet.columnX[0] = 40; // step 9 with a sharp: stem up, a ledger line below
  testSet.exampleSteps[0][0][0] = 9;
  testSet.exampleAccidentals[0][0][0] = accidentalSharp;
  testSet.columnX[1] = 60; // step -3: stem down, a ledger line above
  testSet.exampleSteps[0][1][0] = -3;
  const int col1 = 4 + (60 * 189) / 100;
  for (int w : {2, 3}) {
    SCOPED_TRACE("weight " + std::to_string(w));
    useWeight(w);
    const int before = (w - 1) / 2;
    Picture expected(196, 128);
    trebleClef(expected, 5);
    expected.marker(noteHeadGlyph, 79, 84, NW, LS + 1);
    fill(expected, 87 - w + 1, 88, 61 - before, 89 - 1 - before + w); // right edge at 87
    grown(expected, w, 75, 92, 88, 89);
    expected.marker(sharpGlyph, 72, 81, AW, 2 * LS);
    expected.marker(noteHeadGlyph, col1, 36, NW, LS + 1);
    fill(expected, col1, col1 + w, 40 - before, 60 - 1 - before + w); // left edge at col1
    grown(expected, w, col1 - 4, col1 + NW + 4, 40, 41);
    for (int k = 0; k < 5; ++k)
      fill(expected, 2 * w, 196 - 3 * w, TOP + k * LS - before, TOP + k * LS - before + w);
    for (int x : {2 * w, 196 - 4 * w})
      fill(expected, x, x + 2 * w, TOP - before, TOP + 4 * LS - 1 - before + w);
    EXPECT_PICTURE(draw(ODA_DRAWENTIRE), expected);
  }
}

TEST_F(WeightTest, TheFocusFrameIsWRingsDeepWithDotsAndGapsThreeWLong) {
  for (int w : {2, 3}) {
    SCOPED_TRACE("weight " + std::to_string(w));
    useWeight(w);
    Picture p = draw(ODA_FOCUS, ODS_FOCUS);
    for (int y = 0; y < w; ++y)
      for (int x = 0; x < 196 - w; ++x)
        EXPECT_EQ(p.black(x, y), x % (6 * w) < 3 * w) << x << "," << y;
    for (int y = w; y < 128 - w; ++y)
      for (int x = w; x < 196 - w; ++x)
        ASSERT_FALSE(p.black(x, y)) << "inside the frame at " << x << "," << y;
    for (int y = 0; y < 128; ++y) // every dot of the left side is w columns wide
      for (int x = 1; x < w; ++x)
        EXPECT_EQ(p.black(x, y), p.black(0, y)) << x << "," << y;
    request(p, ODA_FOCUS, 0);
    EXPECT_PICTURE(p, Picture(196, 128));
  }
}

} // namespace
