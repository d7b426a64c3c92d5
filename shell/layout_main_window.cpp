// layoutMainWindow: the computed layout applied to the main window's controls, then the
// glyph cache and the line pens rebuilt for the new staff metrics.
#include "shell/layout_main_window.h"

#include "notation/layout.h"
#include "shell/display_metrics.h"
#include "shell/main_window.h"

void layoutMainWindow(HWND window) {
  const MainWindowLayout layout = computeLayout(
      displayMetrics.clientWidth, displayMetrics.clientHeight, displayMetrics.lineHeight);
  staffMetrics = layout.staff;

  HWND commandButtons[5] = {startButton, againButton, scoreButton, playButton, exitButton};
  for (int b = 0; b < 5; ++b) {
    const Placement &p = layout.commandButtons[b];
    EnableWindow(commandButtons[b], buttonEnabled[b] != 0);
    MoveWindow(commandButtons[b], p.x, p.y, p.width, p.height, true);
  }
  for (int e = 0; e < 6; ++e) {
    const Placement &p = layout.exampleButtons[e];
    MoveWindow(exampleButtons[e], p.x, p.y, p.width, p.height, true);
  }
  const Placement &s = layout.statusLine;
  MoveWindow(statusLine, s.x, s.y, s.width, s.height, true);

  HDC windowDC = GetDC(window);
  // The lines keep the weight a 96-dpi screen gives them at the desktop's scale.
  staffMetrics.lineWeight = lineWeightAt(GetDeviceCaps(windowDC, LOGPIXELSY));
  rebuildGlyphCache(windowDC);
  ReleaseDC(window, windowDC);
}
