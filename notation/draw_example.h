// Drawing one example on its staff inside its owner-drawn button.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstdint>

// 1 while an example waits for a whole drawing; cleared by drawExample after one.
extern std::int16_t drawPending[6];

// The dotted black pen of the focus frame, kept by the main window.
extern HPEN dottedPen;

// Serves one WM_DRAWITEM request for an example button (ids 260 to 265): the focus frame
// for ODA_FOCUS, the whole example for ODA_DRAWENTIRE onto a white area, nothing otherwise.
void drawExample(const DRAWITEMSTRUCT *request);
