// An example is drawn from the current test with the glyphs of the cache and plain lines.
#include "notation/draw_example.h"

#include "generation/data_model.h"
#include "generation/music_tables.h"
#include "notation/layout.h"
#include "resources/resource_ids.h"

#include <initializer_list>

namespace {

// Maps a percentage onto x from 4 to 4 + drawingWidth, truncating: with a width of 193, 50 percent
// gives 4 + 96 = 100.
int percentX(int percent, int drawingWidth) {
  return 4 + (percent * drawingWidth) / 100;
}

void copyGlyph(HDC dc, Glyph glyph, int x, int y, int width, int height, std::uint32_t rop) {
  BitBlt(dc, x, y, width, height, glyphCache.contexts[glyph], 0, 0, rop);
}

void line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveTo(dc, x0, y0);
  LineTo(dc, x1, y1);
}

// The outermost lineWeight rings of the button's pixels. A pen paints a square centred on
// each pixel of its line, so the corners of the frame's line lie `before` inside the ring.
void drawFocusFrame(const DRAWITEMSTRUCT &request) {
  const RECT &r = request.rcItem;
  const int w = staffMetrics.lineWeight, before = (w - 1) / 2;
  const int left = r.left + before, top = r.top + before;
  const int right = r.right - w + before, bottom = r.bottom - w + before;
  HPEN pen = request.itemState == ODS_FOCUS ? linePens.dotted : linePens.white;
  HGDIOBJ previous = SelectObject(request.hDC, pen);
  MoveTo(request.hDC, left, top);
  LineTo(request.hDC, right, top);
  LineTo(request.hDC, right, bottom);
  LineTo(request.hDC, left, bottom);
  LineTo(request.hDC, left, top);
  SelectObject(request.hDC, previous);
}

void drawClef(HDC dc, int drawingWidth) {
  const StaffMetrics &m = staffMetrics;
  const int x = percentX(testSet.clefX, drawingWidth);
  // The treble glyph reaches two spaces above and two below the four spaces of the staff; the
  // other two clefs span the staff exactly.
  if (testOptions.clef == 0)
    copyGlyph(dc, trebleGlyph, x, m.staffTop - 2 * m.lineSpacing, m.clefWidth, 8 * m.lineSpacing,
              SRCCOPY);
  else if (testOptions.clef == 1)
    copyGlyph(dc, altoGlyph, x, m.staffTop, m.clefWidth, 4 * m.lineSpacing, SRCCOPY);
  else if (testOptions.clef == 2)
    copyGlyph(dc, bassGlyph, x, m.staffTop, m.clefWidth, 4 * m.lineSpacing, SRCCOPY);
}

void drawKeySignature(HDC dc, int drawingWidth) {
  const StaffMetrics &m = staffMetrics;
  const int x0 = percentX(testSet.keySignatureX, drawingWidth);
  const int clef = testOptions.clef;
  // At most one of the two loops runs, since a negative signature counts flats. A sharp is centred
  // on its step, while a flat starts half a space higher, so that its lower half covers the step.
  for (int k = 0; k < testSet.keySignature; ++k)
    copyGlyph(dc, sharpGlyph, x0 + k * m.accidentalWidth,
              m.staffTop + ((sharpSignatureSteps[k] + clef) * m.lineSpacing) / 2 -
                  m.lineSpacing / 2,
              m.accidentalWidth, 2 * m.lineSpacing, SRCCOPY);
  for (int k = 0; k < -testSet.keySignature; ++k)
    copyGlyph(dc, flatGlyph, x0 + k * m.accidentalWidth,
              m.staffTop + ((flatSignatureSteps[k] + clef) * m.lineSpacing) / 2 - m.lineSpacing,
              m.accidentalWidth, 2 * m.lineSpacing, SRCCOPY);
}

// Where the notes of one column stand: each voice's head and the top-left corner of its
// accidental's glyph.
struct ColumnPlaces {
  int headLeft[maxVoices];
  int headTop[maxVoices];
  int accidentalLeft[maxVoices];
  int accidentalTop[maxVoices];
};

bool accidentalsOverlap(const ColumnPlaces &c, int v, int u) {
  const StaffMetrics &m = staffMetrics;
  return c.accidentalLeft[v] < c.accidentalLeft[u] + m.accidentalWidth &&
         c.accidentalLeft[u] < c.accidentalLeft[v] + m.accidentalWidth &&
         c.accidentalTop[v] < c.accidentalTop[u] + 2 * m.lineSpacing &&
         c.accidentalTop[u] < c.accidentalTop[v] + 2 * m.lineSpacing;
}

// Accidentals of notes a third or more apart can still share pixels (each glyph is two
// spaces tall), and merged they read as one sign. As engravers set them, the accidentals
// are placed from the highest note down, each moving one place further left while it
// overlaps one placed before it.
void stackAccidentals(ColumnPlaces &c, const StaffStep *steps, const Accidental *accidentals,
                      int voices) {
  int order[maxVoices];
  int count = 0;
  for (int v = voices - 1; v >= 0; --v) {
    if (accidentals[v] == accidentalNone)
      continue;
    int i = count++;
    for (; i > 0 && steps[order[i - 1]] > steps[v]; --i)
      order[i] = order[i - 1];
    order[i] = v;
  }
  for (int placed = 0; placed < count; ++placed) {
    const int v = order[placed];
    for (int k = 0; k < placed;) {
      if (accidentalsOverlap(c, v, order[k])) {
        c.accidentalLeft[v] -= staffMetrics.accidentalWidth + 1;
        k = 0;
      } else {
        ++k;
      }
    }
  }
}

ColumnPlaces placeColumn(int example, int column, int columnLeft) {
  const StaffMetrics &m = staffMetrics;
  const int voices = testOptions.voiceCount;
  const StaffStep *steps = testSet.exampleSteps[example][column];
  const Accidental *accidentals = testSet.exampleAccidentals[example][column];
  const bool a = steps[0] - steps[1] == 1; // voice 1 one step above voice 0
  const bool b = steps[1] - steps[2] == 1; // voice 2 one step above voice 1
  ColumnPlaces c{};
  for (int voice = 0; voice < voices && voice < maxVoices; ++voice) {
    int headLeft = columnLeft;
    if ((voice == 1 && a) || (voice == 2 && a != b))
      headLeft = columnLeft + m.noteWidth;
    const int headTop =
        m.staffTop + (testOptions.clef * m.lineSpacing) / 2 + (steps[voice] * m.lineSpacing) / 2;
    c.headLeft[voice] = headLeft;
    c.headTop[voice] = headTop;

    // A note a second away from its neighbour moves the accidental of one of them left.
    bool furtherLeft = false;
    if (voices >= 2) {
      if (voice == 0)
        furtherLeft = a && accidentals[1] != accidentalNone;
      else if (voice == 1)
        furtherLeft = a || (voices == 3 && b && accidentals[2] != accidentalNone);
      else
        furtherLeft = b && (!a || accidentals[1] != accidentalNone);
    }
    c.accidentalLeft[voice] = headLeft - m.accidentalWidth - 1;
    if (furtherLeft)
      c.accidentalLeft[voice] -= headLeft == columnLeft ? m.accidentalWidth + 1 : m.noteWidth;
    c.accidentalTop[voice] = accidentals[voice] == accidentalFlat
                                 ? headTop - m.lineSpacing + 1
                                 : headTop + m.lineSpacing / 2 - m.lineSpacing + 1;
  }
  stackAccidentals(c, steps, accidentals, voices < maxVoices ? voices : maxVoices);
  return c;
}

// One note of a column: head, stem, ledger lines below, ledger lines above, accidental.
void drawNote(HDC dc, int example, int column, int voice, const ColumnPlaces &c) {
  const StaffMetrics &m = staffMetrics;
  const int voices = testOptions.voiceCount;
  const StaffStep *steps = testSet.exampleSteps[example][column];
  const int s = steps[voice];
  const bool a = steps[0] - steps[1] == 1;
  const bool b = steps[1] - steps[2] == 1;
  const int headLeft = c.headLeft[voice], headTop = c.headTop[voice];
  copyGlyph(dc, noteHeadGlyph, headLeft, headTop, m.noteWidth, m.lineSpacing + 1, SRCAND);

  // The upper voices of a chord share one stem.
  int stemLeft = headLeft;
  if (voices == 3 && ((voice == 1 && a && b) || (voice == 2 && b && !a)))
    stemLeft = headLeft - m.noteWidth;
  // A stem keeps its outer edge on the edge of the head, however wide it is.
  const bool stemUp = voices == 1 ? s > 3 : voice >= 1;
  if (stemUp) {
    const int x = stemLeft + m.noteWidth - 1 - m.lineWeight / 2;
    line(dc, x, headTop + m.lineSpacing / 2, x, headTop - 3 * m.lineSpacing);
  } else {
    const int x = stemLeft + (m.lineWeight - 1) / 2;
    line(dc, x, headTop + m.lineSpacing / 2, x, headTop + 3 * m.lineSpacing);
  }

  const int p = s + testOptions.clef;
  const int ledgerLeft = headLeft - m.lineSpacing / 2;
  const int ledgerEnd = headLeft + m.noteWidth + m.lineSpacing / 2;
  for (int l = 10; l < p + 2; l += 2)
    line(dc, ledgerLeft, m.staffTop + (l * m.lineSpacing) / 2, ledgerEnd,
         m.staffTop + (l * m.lineSpacing) / 2);
  for (int l = -2; p < l; l -= 2)
    line(dc, ledgerLeft, m.staffTop + (l * m.lineSpacing) / 2, ledgerEnd,
         m.staffTop + (l * m.lineSpacing) / 2);

  const Accidental accidental = testSet.exampleAccidentals[example][column][voice];
  const Glyph glyph = accidental == accidentalSharp     ? sharpGlyph
                      : accidental == accidentalFlat    ? flatGlyph
                      : accidental == accidentalNatural ? naturalGlyph
                                                        : glyphCount;
  if (glyph != glyphCount)
    copyGlyph(dc, glyph, c.accidentalLeft[voice], c.accidentalTop[voice], m.accidentalWidth,
              2 * m.lineSpacing, SRCAND);
}

void drawWholeExample(const DRAWITEMSTRUCT &request, int example) {
  HDC dc = request.hDC;
  const RECT &r = request.rcItem;
  const StaffMetrics &m = staffMetrics;
  HGDIOBJ previous = SelectObject(dc, linePens.black);
  int drawingWidth = (r.right - r.left) - 7;
  if (drawingWidth < 0)
    drawingWidth = 0;

  drawClef(dc, drawingWidth);
  drawKeySignature(dc, drawingWidth);
  for (int j = 0; j < testOptions.noteCount && j < maxColumns && testSet.columnX[j] != 0; ++j) {
    const int columnLeft = percentX(testSet.columnX[j], drawingWidth);
    const ColumnPlaces places = placeColumn(example, j, columnLeft);
    for (int i = 0; i < testOptions.voiceCount && i < maxVoices; ++i)
      drawNote(dc, example, j, i, places);
  }
  // Between the focus frame and each end of the staff lie a gap and a bar line of two lines,
  // each lineWeight wide; the staff lines run from the outer edge of the left bar line into
  // the right one.
  const int w = m.lineWeight, before = (w - 1) / 2;
  for (int k = 0; k < 5; ++k)
    line(dc, r.left + 2 * w + before, m.staffTop + k * m.lineSpacing, r.right - 4 * w + before + 1,
         m.staffTop + k * m.lineSpacing);
  for (const int x : {r.left + 2 * w, r.left + 3 * w, r.right - 3 * w, r.right - 4 * w})
    line(dc, x + before, m.staffTop, x + before, m.staffTop + 4 * m.lineSpacing);

  SelectObject(dc, previous);
}

} // namespace

bool drawExample(const DRAWITEMSTRUCT *request) {
  const int example = request->CtlID - firstExampleButtonId;
  if (example < 0 || example > 5)
    return false;
  if (request->itemAction == ODA_FOCUS)
    drawFocusFrame(*request);
  // A selection change ends here too, so pressing a button does not alter its picture.
  if (request->itemAction != ODA_DRAWENTIRE)
    return false;
  drawWholeExample(*request, example);
  return true;
}
