// Heads, stems and accidentals of one column for each case of two and three voices, and
// the stem direction of a single voice.
#include "draw_fixture.h"

namespace {

// A note to place and where its parts should land, in pixels from col. With AW = 6, an accidental
// at -AW - 1 starts 7 pixels left of the column, and one at -2 * AW - 2 starts 14 left, one place
// further out.
struct Voice {
  StaffStep step;
  Accidental accidental;
  int head;        // head's x relative to the column
  int stem;        // stem's x relative to the column
  bool up;         // stem direction
  int accidentalX; // relative to the column; used when accidental is not 0
};

// The vector index is the voice number; voices stand lowest note first, so their steps decrease.
struct Case {
  const char *name;
  std::int16_t clef;
  std::vector<Voice> voices;
};

// Integer division gives 4 + 75 = 79. The 40 must equal the columnX[0] set in expectColumn.
constexpr int col = 4 + (40 * 189) / 100;

// In the names, A means voices 0 and 1 are one step apart, B that voices 1 and 2 are. Either one
// shifts at least one head right by NW. In chords voice 0 has its stem down and the others up.
const Case cases[] = {
    {"one voice on the middle line, stem down", 0, {{3, 1, 0, 0, false, -AW - 1}}},
    {"one voice below it, stem up", 0, {{4, 3, 0, NW - 1, true, -AW - 1}}},
    {"bass clef step 3 still stem down", 2, {{3, 2, 0, 0, false, -AW - 1}}},
    {"two voices, not A", 0, {{6, 1, 0, 0, false, -AW - 1}, {3, 2, 0, NW - 1, true, -AW - 1}}},
    {"two voices, A, both with accidentals",
     0,
     {{5, 1, 0, 0, false, -2 * AW - 2}, {4, 3, NW, 2 * NW - 1, true, -AW - 1}}},
    {"two voices, A, lower one alone with an accidental",
     0,
     {{5, 1, 0, 0, false, -AW - 1}, {4, 0, NW, 2 * NW - 1, true, 0}}},
    {"three voices, neither",
     0,
     {{8, 1, 0, 0, false, -AW - 1},
      {4, 1, 0, NW - 1, true, -AW - 1},
      {0, 1, 0, NW - 1, true, -AW - 1}}},
    {"three voices, A only",
     0,
     {{6, 2, 0, 0, false, -2 * AW - 2},
      {5, 2, NW, 2 * NW - 1, true, -AW - 1},
      {2, 2, NW, 2 * NW - 1, true, NW - AW - 1}}},
    {"three voices, B only, upper with accidental",
     0,
     {{6, 3, 0, 0, false, -AW - 1},
      {3, 3, 0, NW - 1, true, -2 * AW - 2},
      {2, 3, NW, NW - 1, true, -AW - 1}}},
    {"three voices, B only, upper without",
     1,
     {{7, 3, 0, 0, false, -AW - 1}, {3, 3, 0, NW - 1, true, -AW - 1}, {2, 0, NW, NW - 1, true, 0}}},
    // Voices 0 and 2, a third apart, both take the place further left; the lower one's
    // accidental stands one place further still, clear of the upper one's.
    {"three voices, A and B, middle with accidental",
     0,
     {{6, 1, 0, 0, false, -3 * AW - 3},
      {5, 1, NW, NW - 1, true, -AW - 1},
      {4, 1, 0, NW - 1, true, -2 * AW - 2}}},
    {"three voices, A and B, middle without",
     0,
     {{6, 2, 0, 0, false, -2 * AW - 2},
      {5, 0, NW, NW - 1, true, 0},
      {4, 2, 0, NW - 1, true, -AW - 1}}},
};

// Accidentals whose glyphs (two spaces tall) would share pixels stack leftward from the
// highest note down; those that would not keep their places.
const Case stackedCases[] = {
    {"a third, both sharps",
     0,
     {{4, 1, 0, 0, false, -2 * AW - 2}, {2, 1, 0, NW - 1, true, -AW - 1}}},
    {"a fourth, a flat below a natural",
     0,
     {{5, 2, 0, 0, false, -2 * AW - 2}, {2, 3, 0, NW - 1, true, -AW - 1}}},
    {"a fifth, two sharps clear of each other",
     0,
     {{6, 1, 0, 0, false, -AW - 1}, {2, 1, 0, NW - 1, true, -AW - 1}}},
    {"a fifth, a flat whose stroke reaches the sharp above",
     0,
     {{6, 2, 0, 0, false, -2 * AW - 2}, {2, 1, 0, NW - 1, true, -AW - 1}}},
    {"a second above a third, all flats",
     0,
     {{6, 2, 0, 0, false, -3 * AW - 3},
      {4, 2, 0, NW - 1, true, -2 * AW - 2},
      {3, 2, NW, NW - 1, true, -AW - 1}}},
    {"three voices in thirds: natural, flat, natural",
     0,
     {{4, 3, 0, 0, false, -AW - 1},
      {2, 2, 0, NW - 1, true, -2 * AW - 2},
      {0, 3, 0, NW - 1, true, -AW - 1}}},
    {"three voices in thirds, all flats",
     0,
     {{4, 2, 0, 0, false, -AW - 1},
      {2, 2, 0, NW - 1, true, -2 * AW - 2},
      {0, 2, 0, NW - 1, true, -AW - 1}}},
    {"three voices in thirds, the lowest flat reaching the natural on top",
     0,
     {{4, 2, 0, 0, false, -3 * AW - 3},
      {2, 2, 0, NW - 1, true, -2 * AW - 2},
      {0, 3, 0, NW - 1, true, -AW - 1}}},
};

class ColumnTest : public DrawTest {
protected:
  void expectColumn(const Case &c) {
    // Several cases run inside one test, while SetUp runs only once before it, so the records are
    // reset here.
    testOptions = TestOptions{};
    testSet = TestSet{};
    testOptions.clef = c.clef;
    testOptions.voiceCount = static_cast<std::int16_t>(c.voices.size());
    testSet.columnX[0] = 40;
    for (std::size_t v = 0; v < c.voices.size(); ++v) {
      testSet.exampleSteps[0][0][v] = c.voices[v].step;
      testSet.exampleAccidentals[0][0][v] = c.voices[v].accidental;
    }
    // Must match the default size in draw(), because the comparison includes width and height.
    Picture expected(196, 128);
    const Glyph clefGlyph[3] = {trebleGlyph, altoGlyph, bassGlyph};
    expected.marker(clefGlyph[c.clef], 5, c.clef == 0 ? TOP - 2 * LS : TOP, CW,
                    c.clef == 0 ? 8 * LS : 4 * LS);
    for (const Voice &v : c.voices) {
      // A step is half a space, 4 pixels, and each clef number shifts the staff places down by as
      // much: step 3 gives 60 in treble and 68 in bass.
      const int headTop = TOP + (c.clef * LS) / 2 + (v.step * LS) / 2;
      expected.marker(noteHeadGlyph, col + v.head, headTop, NW, LS + 1);
      // Both stems start at the head's middle and end three spaces from its top edge, end row
      // excluded, so an up stem covers 28 rows and a down stem 20.
      if (v.up)
        expected.vertical(col + v.stem, headTop + LS / 2, headTop - 3 * LS);
      else
        expected.vertical(col + v.stem, headTop + LS / 2, headTop + 3 * LS);
      // Indexed by accidental code; slot 0 only fills the place of "no accidental" and is not
      // read.
      const Glyph accidentalGlyph[4] = {glyphCount, sharpGlyph, flatGlyph, naturalGlyph};
      // A flat covers headTop - 7 to headTop + 8, the other signs headTop - 3 to headTop + 12. So
      // in treble a sharp on step 6 (rows 69 to 84) clears one on step 2 (53 to 68), but a flat
      // there (65 to 80) overlaps it.
      if (v.accidental != 0)
        expected.marker(accidentalGlyph[v.accidental], col + v.accidentalX,
                        v.accidental == accidentalFlat ? headTop - LS + 1
                                                       : headTop + LS / 2 - LS + 1,
                        AW, 2 * LS);
    }
    staffAndBars(expected, 196);
    // On a mismatch the macro evaluates draw() a second time to list the differing pixels.
    EXPECT_PICTURE(draw(ODA_DRAWENTIRE), expected);
  }
};

TEST_F(ColumnTest, PlacementOfHeadsStemsAndAccidentalsInAColumn) {
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    expectColumn(c);
  }
}

// The clef moves all heads of a chord equally, so the same horizontal offsets must hold in all
// three clefs.
TEST_F(ColumnTest, AccidentalsThatWouldOverlapStackLeftwardInEachClef) {
  for (const Case &c : stackedCases)
    for (std::int16_t clef = 0; clef < 3; ++clef) {
      SCOPED_TRACE(std::string(c.name) + ", clef " + std::to_string(clef));
      Case inClef = c;
      inClef.clef = clef;
      expectColumn(inClef);
    }
}

} // namespace
