// Drawing one example on its staff inside its owner-drawn button.
#pragma once

#include "platform/gdi/gdi.h"

// Serves one WM_DRAWITEM request for an example button (ids 260 to 265): the focus frame
// for ODA_FOCUS, the whole example for ODA_DRAWENTIRE onto a white area, nothing otherwise.
// True when it drew a whole example.
bool drawExample(const DRAWITEMSTRUCT *request);
