// An example is drawn from the current test with the glyphs of the cache and plain lines.
#include "notation/draw_example.h"

#include "generation/data_model.h"
#include "generation/music_tables.h"
#include "notation/layout.h"
#include "resources/resource_ids.h"

#include <initializer_list>

namespace {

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

// One note of a column: head, stem, ledger lines below, ledger lines above, accidental.
void drawNote(HDC dc, int example, int column, int voice, int columnLeft) {
  const StaffMetrics &m = staffMetrics;
  const int voices = testOptions.voiceCount;
  const int clef = testOptions.clef;
  const StaffStep *steps = testSet.exampleSteps[example][column];
  const Accidental *accidentals = testSet.exampleAccidentals[example][column];
  const int s = steps[voice];
  const bool a = steps[0] - steps[1] == 1; // voice 1 one step above voice 0
  const bool b = steps[1] - steps[2] == 1; // voice 2 one step above voice 1

  int headLeft = columnLeft;
  if ((voice == 1 && a) || (voice == 2 && a != b))
    headLeft = columnLeft + m.noteWidth;
  const int headTop = m.staffTop + (clef * m.lineSpacing) / 2 + (s * m.lineSpacing) / 2;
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

  const int p = s + clef;
  const int ledgerLeft = headLeft - m.lineSpacing / 2;
  const int ledgerEnd = headLeft + m.noteWidth + m.lineSpacing / 2;
  for (int l = 10; l < p + 2; l += 2)
    line(dc, ledgerLeft, m.staffTop + (l * m.lineSpacing) / 2, ledgerEnd,
         m.staffTop + (l * m.lineSpacing) / 2);
  for (int l = -2; p < l; l -= 2)
    line(dc, ledgerLeft, m.staffTop + (l * m.lineSpacing) / 2, ledgerEnd,
         m.staffTop + (l * m.lineSpacing) / 2);

  bool furtherLeft = false;
  if (voices >= 2) {
    if (voice == 0)
      furtherLeft = a && accidentals[1] != accidentalNone;
    else if (voice == 1)
      furtherLeft = a || (voices == 3 && b && accidentals[2] != accidentalNone);
    else
      furtherLeft = b && (!a || accidentals[1] != accidentalNone);
  }
  int accidentalLeft = headLeft - m.accidentalWidth - 1;
  if (furtherLeft)
    accidentalLeft -= headLeft == columnLeft ? m.accidentalWidth + 1 : m.noteWidth;
  const Accidental accidental = accidentals[voice];
  if (accidental == accidentalSharp)
    copyGlyph(dc, sharpGlyph, accidentalLeft, headTop + m.lineSpacing / 2 - m.lineSpacing + 1,
              m.accidentalWidth, 2 * m.lineSpacing, SRCAND);
  else if (accidental == accidentalNatural)
    copyGlyph(dc, naturalGlyph, accidentalLeft, headTop + m.lineSpacing / 2 - m.lineSpacing + 1,
              m.accidentalWidth, 2 * m.lineSpacing, SRCAND);
  else if (accidental == accidentalFlat)
    copyGlyph(dc, flatGlyph, accidentalLeft, headTop - m.lineSpacing + 1, m.accidentalWidth,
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
    for (int i = 0; i < testOptions.voiceCount && i < maxVoices; ++i)
      drawNote(dc, example, j, i, columnLeft);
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
  if (request->itemAction != ODA_DRAWENTIRE)
    return false;
  drawWholeExample(*request, example);
  return true;
}
