// The drawing surface: raster device contexts, bitmaps and pens with exact results.
// Every pixel is one byte, 0 black or 255 white; a row is `width` bytes, rows top down.
// Single-threaded: callers use it from the program's one logic thread.
#pragma once

#include <cstdint>

struct DeviceContext;
struct GdiObject;
using HDC = DeviceContext *;
using HGDIOBJ = GdiObject *; // a bitmap or a pen
using HBITMAP = HGDIOBJ;
using HPEN = HGDIOBJ;
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

struct RECT {
  std::int16_t left = 0;
  std::int16_t top = 0;
  std::int16_t right = 0;
  std::int16_t bottom = 0;
};

// What the window layer hands the owner of an owner-drawn button with WM_DRAWITEM.
inline constexpr std::uint16_t ODA_DRAWENTIRE = 1;
inline constexpr std::uint16_t ODA_SELECT = 2;
inline constexpr std::uint16_t ODA_FOCUS = 4;
inline constexpr std::uint16_t ODS_SELECTED = 0x0001;
inline constexpr std::uint16_t ODS_FOCUS = 0x0010;
struct DRAWITEMSTRUCT {
  std::uint16_t CtlID = 0;
  std::uint16_t itemAction = 0;
  std::uint16_t itemState = 0;
  HDC hDC = nullptr; // the button's surface, the item rectangle at (0, 0)
  RECT rcItem;
};

// The first fields of a bitmap's description, as GetObject fills them.
struct BITMAP {
  std::int16_t bmType = 0;
  std::int16_t bmWidth = 0;
  std::int16_t bmHeight = 0;
  std::int16_t bmWidthBytes = 0;
  std::uint8_t bmPlanes = 1;
  std::uint8_t bmBitsPixel = 8;
};

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DOT = 2; // 3 pixels drawn, 3 in the background colour (white)
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int BLACKONWHITE = 1; // shrinking ANDs the merged pixels: black survives
inline constexpr int COLORONCOLOR = 3; // shrinking drops rows and columns, keeping middle ones
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;
inline constexpr std::uint32_t SRCAND = 0x008800C6;

// A device context over caller-owned pixels (width x height bytes, kept alive by the
// caller until DeleteDC); pixels may be null for a 0 x 0 surface. The window layer makes
// one for each owner-drawn button and for GetDC of a window.
HDC CreateSurfaceDC(std::uint8_t *pixels, int width, int height);
// Around every pixel that drawing through a surface context has written since it was made
// (empty, right <= left, when none; always empty for memory contexts).
RECT GetWrittenBounds(HDC dc);
// A memory context with no bitmap (draws nothing) in the default stretch mode BLACKONWHITE.
HDC CreateCompatibleDC(HDC dc);
// Deletes the context; its selected bitmap and pen become free to delete or select again.
bool DeleteDC(HDC dc);
// A white bitmap of width x height (sizes below 0 count as 0).
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A bitmap holding a copy of width x height pixels (any non-zero byte is white).
HBITMAP CreateBitmapFromPixels(int width, int height, const std::uint8_t *pixels);
// A pen `width` pixels wide (at least 1) paints the width x width square centred on each
// pixel of its line (for an even width, reaching one pixel further right and down). A dotted
// pen's pattern grows with it: 3 x width pixels drawn, 3 x width in white.
HPEN CreatePen(int style, int width, COLORREF colour);
HGDIOBJ GetStockObject(int which);
// Selects a bitmap (memory contexts only) or a pen; gives the previous one of that kind,
// null when it cannot be selected (a bitmap already in another context).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Refuses (false) stock objects, null, and objects selected into a live context.
bool DeleteObject(HGDIOBJ object);
// Fills type 0, width, height, width bytes of a bitmap; gives the bytes written, 0 if none.
int GetObject(HGDIOBJ object, int size, BITMAP *description);
int SetStretchBltMode(HDC dc, int mode); // gives the previous mode
int GetStretchBltMode(HDC dc);

void MoveTo(HDC dc, int x, int y);
// Draws from the current position to (x, y) with the selected pen, leaving out (x, y).
void LineTo(HDC dc, int x, int y);
// Copies width x height from (sx, sy) of src to (x, y) of dst with SRCCOPY or SRCAND;
// clipped to both surfaces, pixels outside the source read as white.
bool BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy,
            std::uint32_t rop);
// Scales src's sw x sh to dst's dw x dh (positive sizes) in dst's stretch mode.
bool StretchBlt(HDC dst, int x, int y, int dw, int dh, HDC src, int sx, int sy, int sw, int sh,
                std::uint32_t rop);
// The pixels of a bitmap, row stride = its width; null for anything else.
const std::uint8_t *bitmapPixels(HBITMAP bitmap);
