/*
 * Checks the sentence describeExample writes for one example of the global test set. The
 * parameterised cases load clef, key, steps and accidentals into testOptions and testSet, call the
 * function and compare the whole text. The last test covers a cleared test set, a column without a
 * position and a buffer too short for the sentence. Both set programModule and reset the globals
 * first, since describeExample takes its input from that shared state.
 */
#include "generation/data_model.h"
#include "notation/describe_example.h"
#include "resources/program_resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Note {
  StaffStep step;
  Accidental accidental;
};

// One staff and its notes, indexed columns[column][voice]; the voice count is read from the first
// column, so each column needs the same number of notes.
struct DescriptionCase {
  const char *name;
  std::int16_t clef;
  KeySignature key;
  std::vector<std::vector<Note>> columns; // voices in the test set's order
  const char *expected;
};

// Steps count downwards, and step 0 is E5 in treble, E4 in alto and E3 in bass. In the bass case
// steps 5, 9 and 7 are G2, C2 and E2; three flats make the E flat, and reading from the lowest up
// gives C2, E flat 2, G2.
const DescriptionCase descriptionCases[] = {
    {"treble, key sharps spell F sharp",
     0,
     2,
     {{{8, accidentalNone}, {6, accidentalNone}}, {{7, accidentalNone}, {5, accidentalNone}}},
     "Treble clef, 2 sharps. D4 and F sharp 4; then E4 and G4."},
    {"bass chord read from the lowest up, written sharp and natural",
     2,
     -3,
     {{{5, accidentalNone}, {9, accidentalNone}, {7, accidentalNone}},
      {{3, accidentalNatural}, {6, accidentalSharp}, {6, accidentalSharp}}},
     "Bass clef, 3 flats. C2, E flat 2 and G2; then F sharp 2, F sharp 2 and B natural 2."},
    {"alto, octaves change at C",
     1,
     -1,
     {{{0, accidentalNone}}, {{3, accidentalNone}}, {{-7, accidentalNone}}},
     "Alto clef, 1 flat. E4; then B flat 3; then E5."},
    {"treble, ledger notes far above and below",
     0,
     0,
     {{{-13, accidentalNone}}, {{15, accidentalFlat}}},
     "Treble clef, no sharps or flats. D7; then D flat 3."},
    {"one sharp, and a flat written on a sharpened letter",
     0,
     1,
     {{{6, accidentalFlat}}, {{6, accidentalNone}}},
     "Treble clef, 1 sharp. F4; then F sharp 4."},
};

class DescribeExample : public testing::TestWithParam<DescriptionCase> {
protected:
  void SetUp() override {
    programModule = openModule(&programResources);
    testOptions = TestOptions{};
    testSet = TestSet{};
  }
};

TEST_P(DescribeExample, SpellsEveryNoteAsTheStaffAndTheKeyMakeIt) {
  const DescriptionCase &c = GetParam();
  testOptions.clef = c.clef;
  testOptions.noteCount = static_cast<std::int16_t>(c.columns.size());
  testOptions.voiceCount = static_cast<std::int16_t>(c.columns[0].size());
  testSet.keySignature = c.key;
  for (std::size_t col = 0; col < c.columns.size(); ++col) {
    // Positions 30, 50, 70 only have to be nonzero, because a zero position ends the columns.
    testSet.columnX[col] = static_cast<std::int16_t>(30 + 20 * col);
    for (std::size_t v = 0; v < c.columns[col].size(); ++v) {
      testSet.exampleSteps[3][col][v] = c.columns[col][v].step;
      testSet.exampleAccidentals[3][col][v] = c.columns[col][v].accidental;
    }
  }
  char text[exampleDescriptionSize];
  describeExample(3, text, exampleDescriptionSize);
  EXPECT_STREQ(text, c.expected);
}

// GoogleTest parameter names may not hold spaces or commas, so only letters and digits are kept;
// the case names must still differ after that.
INSTANTIATE_TEST_SUITE_P(Cases, DescribeExample, testing::ValuesIn(descriptionCases),
                         [](const testing::TestParamInfo<DescriptionCase> &param) {
                           std::string name;
                           for (const char *p = param.param.name; *p != '\0'; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p)))
                               name += *p;
                           return name;
                         });

TEST(DescribeExampleEdges, NoTestYetClearedTestAndAShortBuffer) {
  programModule = openModule(&programResources);
  testOptions = TestOptions{};
  testSet = TestSet{};
  char text[exampleDescriptionSize];
  describeExample(0, text, exampleDescriptionSize);
  EXPECT_STREQ(text, "No example yet: press Start for a test.");

  // The columns stop at the first without a place, as the drawing does.
  testSet.columnX[0] = 40;
  testSet.exampleSteps[0][0][0] = 7;
  // This G4 must stay out of the text, as columnX[1] is still 0.
  testSet.exampleSteps[0][1][0] = 5;
  describeExample(0, text, exampleDescriptionSize);
  EXPECT_STREQ(text, "Treble clef, no sharps or flats. E4.");

  char shortText[12];
  std::memset(shortText, 'x', sizeof shortText);
  // A size of 10 leaves room for nine characters and the terminator at index 9, so index 10 must
  // keep its 'x'.
  describeExample(0, shortText, 10);
  EXPECT_STREQ(shortText, "Treble cl");
  EXPECT_EQ(shortText[10], 'x');
}

} // namespace
