/*
 * Looks up the Qt widgets and recorded drawings behind window handles, checking the live-window
 * list before reading a record, so a destroyed handle yields null or an empty list.
 */
#include "platform/window/window_probes.h"

#include "platform/window/window_internal.h"

QWidget *widgetOf(HWND window) {
  return windowlayer::isLive(window) ? window->widget.data() : nullptr;
}

QWidget *clientOf(HWND window) {
  return windowlayer::isLive(window) ? window->client : nullptr;
}

QMenuBar *menuBarOf(HWND window) {
  // Controls and dialogs give null too, since frameOf accepts only records of kind frame.
  const FrameWidget *frame = windowlayer::isLive(window) ? windowlayer::frameOf(window) : nullptr;
  return frame != nullptr ? frame->menuBar : nullptr;
}

const std::uint8_t *ownerDrawPixels(HWND window, int *width, int *height) {
  // On null, width and height stay unwritten.
  if (!windowlayer::isLive(window) || window->drawing.pixels.empty())
    return nullptr;
  *width = window->drawing.width;
  *height = window->drawing.height;
  // Points into the record's own buffer, so it dies with the window.
  return window->drawing.pixels.data();
}

HWND windowOfWidget(QWidget *widget) {
  return windowlayer::windowOf(widget);
}

// Returns copies, which outlive the window.
std::vector<PaintedTextProbe> paintedTextsOf(HWND window) {
  std::vector<PaintedTextProbe> texts;
  if (windowlayer::isLive(window))
    for (const PaintedText &t : window->paintedTexts)
      texts.push_back(PaintedTextProbe{t.x, t.y, t.text.toLatin1().toStdString()});
  return texts;
}
