/*
 * Translates window handles into the Qt objects and pixels behind them, and a widget back into its
 * handle. A handle is looked up among the live windows before it is dereferenced, so a null or
 * unlisted one gives null.
 */
#include "platform/window/qt_access.h"

#include "platform/window/window_internal.h"

#include <algorithm>

namespace {

bool alive(HWND window) {
  const auto &windows = windowlayer::liveWindows();
  return window != nullptr && std::find(windows.begin(), windows.end(), window) != windows.end();
}

} // namespace

QWidget *widgetOf(HWND window) {
  return alive(window) ? window->widget.data() : nullptr;
}

QWidget *clientOf(HWND window) {
  return alive(window) ? window->client : nullptr;
}

QMenuBar *menuBarOf(HWND window) {
  if (!alive(window) || window->kind != Window::topLevel)
    return nullptr;
  return static_cast<FrameWidget *>(window->widget.data())->menuBar;
}

const std::uint8_t *ownerDrawPixels(HWND window, int *width, int *height) {
  if (!alive(window) || window->pixels.empty())
    return nullptr;
  *width = window->pixelWidth;
  *height = window->pixelHeight;
  // Points into the window's own vector, so it dangles once that vector reallocates or the window
  // goes.
  return window->pixels.data();
}

HWND windowOfWidget(QWidget *widget) {
  return windowlayer::windowOf(widget);
}
