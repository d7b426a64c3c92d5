// The screen's size and the system font's measurements.
#include "platform/window/window_internal.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>

using namespace windowlayer;

int GetSystemMetrics(int which) {
  // The connection to the display may still be pending this early, so the start is completed
  // before the screen is asked for.
  finishWindowSystemStart();
  const QScreen *screen = QGuiApplication::primaryScreen();
  switch (which) {
  case SM_CXSCREEN:
    return screen != nullptr ? screen->geometry().width() : 0;
  case SM_CYSCREEN:
    return screen != nullptr ? screen->geometry().height() : 0;
  case SM_CYCAPTION:
    // The Qt style's figure, which need not equal the height of the window manager's own title
    // bar.
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  default:
    return 0;
  }
}

// The window is ignored and each call makes a new context, so each needs its own ReleaseDC.
HDC GetDC(HWND) {
  finishWindowSystemStart();
  return CreateSurfaceDC(nullptr, 0, 0);
}

int ReleaseDC(HWND, HDC dc) {
  return DeleteDC(dc) ? 1 : 0;
}

int GetDeviceCaps(HDC, int index) {
  finishWindowSystemStart();
  // Adding 0.5 before the cast rounds to nearest: 95.7 gives 96, not 95.
  return index == LOGPIXELSX || index == LOGPIXELSY ? static_cast<int>(fontDotsPerInch() + 0.5) : 0;
}

// Reads the application font whatever the context; metrics must not be null.
bool GetTextMetrics(HDC, TEXTMETRIC *metrics) {
  const QFontMetrics font(QApplication::font());
  metrics->tmHeight = static_cast<std::int16_t>(font.height());
  metrics->tmAscent = static_cast<std::int16_t>(font.ascent());
  metrics->tmDescent = static_cast<std::int16_t>(font.descent());
  metrics->tmInternalLeading = 0;
  // A font's leading can be negative; it is then reported as 0.
  metrics->tmExternalLeading = static_cast<std::int16_t>(font.leading() > 0 ? font.leading() : 0);
  metrics->tmAveCharWidth = static_cast<std::int16_t>(font.averageCharWidth());
  metrics->tmMaxCharWidth = static_cast<std::int16_t>(font.maxWidth());
  return true;
}

DWORD GetTextExtent(HDC, const char *text, int count) {
  const QFontMetrics font(QApplication::font());
  // The same advance that sizes TextOut's background box, so measured and painted widths agree.
  const int width = font.horizontalAdvance(QString::fromLatin1(text, count));
  return static_cast<DWORD>(
      MAKELONG(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(font.height())));
}
