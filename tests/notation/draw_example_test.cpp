/*
 * Checks drawExample pixel by pixel: each test fills testOptions and testSet, sends a draw request
 * through the fixture and compares the result with a picture built by hand from marker glyphs and
 * lines. Horizontal positions are percentages of the button width less 7, shifted by 4, so on the
 * 196-pixel button position 40 becomes 4 + 40 * 189 / 100 = 79. Vertically a step is half a line
 * spacing, 4 pixels. Later tests cover focus frames, ignored requests and writes outside the
 * surface.
 */
#include "draw_fixture.h"

#include "generation/music_tables.h"

namespace {

// Places a note in voice 0 of example 0 only; the caller sets noteCount when it uses further
// columns.
void oneNote(int column, int x, StaffStep step, Accidental accidental) {
  testSet.columnX[column] = static_cast<std::int16_t>(x);
  testSet.exampleSteps[0][column][0] = step;
  testSet.exampleAccidentals[0][column][0] = accidental;
}

TEST_F(DrawTest, SharpNoteUnderTwoSharpsInTrebleToThePixel) {
  testSet.clefX = 1;
  testSet.keySignatureX = 15;
  testSet.keySignature = 2;
  oneNote(0, 40, 5, accidentalSharp);
  const Picture actual = draw(ODA_DRAWENTIRE);

  Picture expected(196, 128);
  trebleClef(expected, 5);
  // Signature position 15 gives x = 4 + 28 = 32, and the second sign follows one accidental width
  // later. The F sharp has step -1, so its top is 48 - 4 - 4 = 40.
  expected.marker(sharpGlyph, 32, 40, AW, 2 * LS);
  expected.marker(sharpGlyph, 38, 52, AW, 2 * LS);
  // Step 5 puts the head's top at 48 + 20 = 68 and its centre at 72. The stem rises along the
  // head's right edge, x = 79 + 8, and the sharp ends one pixel short of the head.
  expected.marker(noteHeadGlyph, 79, 68, NW, LS + 1);
  expected.vertical(87, 72, 44);
  expected.marker(sharpGlyph, 72, 65, AW, 2 * LS);
  staffAndBars(expected, 196);
  EXPECT_PICTURE(actual, expected);
}

// Step 9 gets a ledger line at y 88 from x 75 to 92, which its sharp, ANDed over it, leaves
// whole; step -3 one at y 40.
TEST_F(DrawTest, LedgerLinesBelowUnderASharpAndAboveTheStaff) {
  testOptions.noteCount = 2;
  oneNote(0, 40, 9, accidentalSharp);
  oneNote(1, 60, -3, accidentalNone);
  const Picture actual = draw(ODA_DRAWENTIRE);

  Picture expected(196, 128);
  trebleClef(expected, 5);
  expected.marker(noteHeadGlyph, 79, 84, NW, LS + 1);
  expected.vertical(87, 88, 60);
  expected.horizontal(75, 92, 88);
  expected.marker(sharpGlyph, 72, 81, AW, 2 * LS);
  const int col = 4 + (60 * 189) / 100;
  expected.marker(noteHeadGlyph, col, 36, NW, LS + 1);
  // Step -3 lies above the middle line, so its stem runs down from the head's centre on the left
  // edge.
  expected.vertical(col, 40, 60);
  expected.horizontal(col - 4, col + NW + 4, 40);
  staffAndBars(expected, 196);
  EXPECT_PICTURE(actual, expected);
}

TEST_F(DrawTest, EmptyTestShowsClefStaffAndBarLinesInEachClef) {
  const int clefGlyph[3] = {trebleGlyph, altoGlyph, bassGlyph};
  // Clef 3 has no glyph: only the staff and the bar lines are expected, and the clef < 3 test
  // below keeps the index inside clefGlyph.
  for (std::int16_t clef = 0; clef < 4; ++clef) {
    testOptions.clef = clef;
    Picture expected(196, 128);
    if (clef == 0)
      trebleClef(expected, 5);
    else if (clef < 3)
      expected.marker(static_cast<Glyph>(clefGlyph[clef]), 5, TOP, CW, 4 * LS);
    staffAndBars(expected, 196);
    EXPECT_PICTURE(draw(ODA_DRAWENTIRE), expected) << "clef " << clef;
  }
}

TEST_F(DrawTest, ColumnsStopAtNoteCountOrAtTheFirstZeroPosition) {
  testOptions.noteCount = 4;
  oneNote(0, 40, 2, accidentalNone);
  oneNote(1, 55, 2, accidentalNone);
  oneNote(3, 85, 2, accidentalNone); // after a 0 at column 2: never drawn
  Picture expected(196, 128);
  trebleClef(expected, 5);
  for (int x : {4 + 40 * 189 / 100, 4 + 55 * 189 / 100}) {
    expected.marker(noteHeadGlyph, x, TOP + LS, NW, LS + 1);
    expected.vertical(x, TOP + LS + LS / 2, TOP + LS + 3 * LS);
  }
  staffAndBars(expected, 196);
  EXPECT_PICTURE(draw(ODA_DRAWENTIRE), expected);

  // Columns 0 to 3 now all have positions, so noteCount alone must stop the drawing after the
  // second; the expected picture stays the same.
  testOptions.noteCount = 2;
  testSet.columnX[2] = 70; // present, but beyond noteCount
  EXPECT_PICTURE(draw(ODA_DRAWENTIRE), expected);
}

TEST_F(DrawTest, KeySignaturesOfSevenInEveryClef) {
  const StaffStep sharps[7] = {-1, 2, -2, 1, 4, 0, 3}, flats[7] = {3, 0, 4, 1, 5, 2, 6};
  for (std::int16_t clef = 0; clef < 3; ++clef)
    for (const int key : {7, -7}) {
      testOptions.clef = clef;
      testSet.keySignature = static_cast<KeySignature>(key);
      testSet.keySignatureX = 15;
      const Picture actual = draw(ODA_DRAWENTIRE);
      for (int k = 0; k < 7; ++k) {
        const int x = 4 + 15 * 189 / 100 + k * AW;
        // The clef number shifts each sign down by that many half-spaces. A sharp's top lies 4
        // pixels above the top a note head would have there, a flat's 8: the first flat in treble,
        // step 3, starts at 48 + 12 - 8 = 52.
        const int y = key > 0 ? TOP + ((sharps[k] + clef) * LS) / 2 - LS / 2
                              : TOP + ((flats[k] + clef) * LS) / 2 - LS;
        const Glyph g = key > 0 ? sharpGlyph : flatGlyph;
        SCOPED_TRACE(testing::Message() << "clef " << clef << " key " << key << " sign " << k);
        // Two opposite corners prove the place and size of the glyph, and the inner pixel at row 1
        // + g proves which glyph it is; the next check makes sure the other sign's inner pixel is
        // white.
        EXPECT_TRUE(actual.black(x, y) && actual.black(x + 1, y + 1 + g) &&
                    actual.black(x + AW - 1, y + 2 * LS - 1));
        EXPECT_FALSE(actual.black(x + 1, y + 1 + (key > 0 ? flatGlyph : sharpGlyph)));
      }
      EXPECT_FALSE(actual.black(4 + 15 * 189 / 100 + 7 * AW + 1, 0)); // no eighth sign
    }
}

// p = step + clef: ledger lines from the staff to the note's centre.
TEST_F(DrawTest, LedgerLinesBelowAndAboveTheStaff) {
  struct Case {
    std::int16_t clef;
    StaffStep step;
    std::vector<int> rows;
  };
  // The head's centre is at 48 + (p + 1) * 4. So p = 8 gives 84, short of the first ledger line at
  // 88, while p = 9 reaches it and p = 11 reaches 96. Above, p = -2 gives 44 and needs none, p =
  // -3 reaches 40 and p = -5 reaches 32.
  const Case cases[] = {{0, 8, {}},        {0, 9, {88}},     {1, 8, {88}},  {2, 9, {88, 96}},
                        {0, 11, {88, 96}}, {0, -2, {}},      {0, -3, {40}}, {2, -5, {40}},
                        {0, -5, {32, 40}}, {1, -6, {32, 40}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "clef " << c.clef << " step " << c.step);
    testOptions.clef = c.clef;
    oneNote(0, 40, c.step, accidentalNone);
    const Picture p = draw(ODA_DRAWENTIRE);
    // Left of the head only ledger lines and staff lines are drawn.
    std::vector<int> rows;
    for (int y = 0; y < 128; ++y)
      if (p.black(75, y) && (y < TOP || y > TOP + 4 * LS)) {
        // Each line must cover x 75 to 91 exactly, four pixels beyond the head on both sides.
        rows.push_back(y);
        EXPECT_TRUE(p.black(91, y) && !p.black(92, y) && !p.black(74, y));
      }
    EXPECT_EQ(rows, c.rows);
  }
}

TEST_F(DrawTest, ZeroDrawingWidthPutsClefSignsAndColumnsAtFour) {
  testSet.keySignature = -1;
  testSet.keySignatureX = 15;
  testOptions.noteCount = 2;
  oneNote(0, 40, 2, accidentalNone);
  oneNote(1, 80, 2, accidentalNone);
  // Width 7 leaves a drawing width of 0; 5 and 0 would make it negative and must give the same
  // positions. Picture drops pixels outside its bounds, so the expected shapes need no clipping
  // here.
  for (int width : {7, 5, 0}) {
    const Picture p = draw(ODA_DRAWENTIRE, 0, 0, width);
    Picture expected(width, 128);
    trebleClef(expected, 4);
    expected.marker(flatGlyph, 4, TOP + ((3 * LS) / 2) - LS, AW, 2 * LS);
    for (int column = 0; column < 2; ++column) {
      expected.marker(noteHeadGlyph, 4, TOP + LS, NW, LS + 1);
      expected.vertical(4, TOP + LS + LS / 2, TOP + 4 * LS);
    }
    staffAndBars(expected, width);
    EXPECT_PICTURE(p, expected) << "width " << width;
  }
}

TEST_F(DrawTest, FocusFrameIsDottedOnlyForExactlyFocusAndWhiteOtherwise) {
  oneNote(0, 40, 4, accidentalFlat);
  Picture p = draw(ODA_DRAWENTIRE);
  const Picture unfocused = p;
  EXPECT_FALSE(request(p, ODA_FOCUS, ODS_FOCUS)); // only a whole drawing is reported
  int ringBlack = 0, ringWhite = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 196; ++x) {
      // The frame may touch only this outermost ring; every pixel inside must stay as it was
      // before the focus request.
      const bool ring = x == 0 || y == 0 || x == 195 || y == 127;
      if (ring)
        (p.black(x, y) ? ringBlack : ringWhite)++;
      else
        ASSERT_EQ(p.black(x, y), unfocused.black(x, y)) << x << "," << y;
    }
  EXPECT_GT(ringBlack, 250); // about half of the ring's 644 pixels
  EXPECT_GT(ringWhite, 250);
  EXPECT_TRUE(p.black(0, 0) && p.black(2, 0) && !p.black(3, 0));
  // Dots on each of the four sides: the frame runs along the outermost ring.
  int top = 0, right = 0, bottom = 0, left = 0;
  // The corners are left out so that no pixel counts for two sides.
  for (int x = 1; x < 195; ++x) {
    top += p.black(x, 0);
    bottom += p.black(x, 127);
  }
  for (int y = 1; y < 127; ++y) {
    left += p.black(0, y);
    right += p.black(195, y);
  }
  EXPECT_TRUE(top > 60 && right > 40 && bottom > 60 && left > 40)
      << top << " " << right << " " << bottom << " " << left;

  // With the selected bit added the state is no longer exactly ODS_FOCUS, so the frame is drawn
  // white and wipes out the dots.
  request(p, ODA_FOCUS, ODS_FOCUS | ODS_SELECTED);
  EXPECT_PICTURE(p, unfocused);
  request(p, ODA_FOCUS, 0);
  EXPECT_PICTURE(p, unfocused);
}

TEST_F(DrawTest, SelectRequestsAndOtherControlsChangeNothing) {
  oneNote(0, 40, 4, accidentalNatural);
  Picture p(196, 128);
  EXPECT_TRUE(request(p, ODA_DRAWENTIRE, 0, 3));
  const Picture drawn = p;
  EXPECT_FALSE(request(p, ODA_SELECT, ODS_SELECTED, 1));
  // Ids 259 and 266 are treated as other controls, even for a whole drawing.
  EXPECT_FALSE(request(p, ODA_DRAWENTIRE, 0, -1)); // id 259
  EXPECT_FALSE(request(p, ODA_DRAWENTIRE, 0, 6));  // id 266
  EXPECT_FALSE(request(p, ODA_FOCUS, ODS_FOCUS, 6));
  EXPECT_PICTURE(p, drawn);
}

// Every step from -13 to 19 in every clef, with every voice count: the head lands where its
// half-space says, and nothing is written outside the button's pixels.
TEST_F(DrawTest, EveryStepInEveryClefStaysInsideTheButton) {
  constexpr int guard = 4096;
  for (std::int16_t clef = 0; clef < 3; ++clef)
    for (std::int16_t voices = 1; voices <= 3; ++voices)
      for (StaffStep s = -13; s <= 19; ++s) {
        testOptions.clef = clef;
        testOptions.voiceCount = voices;
        // The remainder keeps the sign of s, so the keys stay within -7 to 7.
        testSet.keySignature = static_cast<KeySignature>(s % 8);
        testSet.columnX[0] = 40;
        for (int v = 0; v < voices; ++v) {
          // Each further voice lies one step higher, which forces neighbouring heads to be
          // displaced and takes the steps up to -15. Adding 13 below keeps the accidental index
          // from going negative.
          testSet.exampleSteps[0][0][v] = static_cast<StaffStep>(s - v);
          testSet.exampleAccidentals[0][0][v] = static_cast<Accidental>((s + v + 13) % 4);
        }
        std::vector<std::uint8_t> memory(guard + 196 * 128 + guard, 0x5A);
        // Only the middle is white button surface; the 0x5A bytes on both sides show any write
        // before or after it.
        std::fill(memory.begin() + guard, memory.end() - guard, 255);
        HDC dc = CreateSurfaceDC(memory.data() + guard, 196, 128);
        DRAWITEMSTRUCT r;
        r.CtlID = 260;
        r.itemAction = ODA_DRAWENTIRE;
        r.hDC = dc;
        r.rcItem = {0, 0, 196, 128};
        drawExample(&r);
        DeleteDC(dc);
        SCOPED_TRACE(testing::Message()
                     << "clef " << clef << " voices " << voices << " step " << s);
        for (int i = 0; i < guard; ++i)
          ASSERT_TRUE(memory[static_cast<std::size_t>(i)] == 0x5A &&
                      memory[memory.size() - 1 - static_cast<std::size_t>(i)] == 0x5A);
        const int headTop = TOP + (clef * LS) / 2 + (s * LS) / 2;
        // At the extremes the head starts off the button, as with step -13 in treble at 48 - 52 =
        // -4, and only the guard check applies.
        if (headTop >= 0 && headTop < 128) {
          const std::uint8_t *button = memory.data() + guard;
          // Voice 0 keeps its head at the column, x = 79, so the marker's inner pixel is at x =
          // 80, one row below headTop.
          EXPECT_EQ(button[headTop * 196 + 80 + 196], 0); // the head marker at (1, 1)
        }
      }
}

} // namespace
