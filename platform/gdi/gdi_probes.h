// What only the tests look at: single pixels and the objects still alive.
#pragma once

#include "platform/gdi/gdi.h"

// 0 or 255 for a pixel of the context's surface, -1 outside it.
int GetPixel(HDC dc, int x, int y);

// Objects made by the drawing surface and not yet deleted.
int liveDeviceContexts();
int liveBitmaps();
int livePens();
