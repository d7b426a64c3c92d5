// Icons from the module's pictures, the two cursors, and the brushes.
#include "platform/window/window_internal.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QPixmap>

#include <deque>

using namespace windowlayer;

namespace {

const Brush whiteBrush{0xFFFFFFu};
const CursorRecord arrowCursor{IDC_ARROW};
const CursorRecord waitCursor{IDC_WAIT};
const CursorRecord *currentCursor = &arrowCursor;
constexpr int largestWindowIcon = 64;

} // namespace

HICON LoadIcon(HINSTANCE instance, const char *name) {
  static std::deque<Icon> icons;
  const IconResource *resource = findIconResource(instance, name);
  if (resource == nullptr)
    return nullptr;
  for (const Icon &icon : icons)
    if (icon.resource == resource)
      return &icon;
  Icon &icon = icons.emplace_back(Icon{resource, {}, QIcon()});
  for (int i = 0; i < resource->imageCount; ++i) {
    const IconImage &image = resource->images[i];
    // A window's icon shows at most this large (title bar, task switcher); the launcher's
    // larger pictures are the installed icon files. Decoding them here, and handing them to
    // the window manager with the window, would only slow the start.
    if (image.size > largestWindowIcon)
      continue;
    // Read by Qt's own PNG reader alone: guessing the format would first load every image
    // plugin there is.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(image.png),
                                               static_cast<qsizetype>(image.pngSize));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage picture = reader.read();
    if (!picture.isNull())
      icon.pictures.append(picture);
  }
  return &icon;
}

const QIcon &windowlayer::iconOf(HICON icon) {
  for (const QImage &picture : icon->pictures)
    icon->icon.addPixmap(QPixmap::fromImage(picture));
  icon->pictures.clear();
  return icon->icon;
}

HCURSOR LoadCursor(HINSTANCE, int id) {
  if (id == IDC_ARROW)
    return &arrowCursor;
  if (id == IDC_WAIT)
    return &waitCursor;
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  finishWindowSystemStart();
  const CursorRecord *previous = currentCursor;
  if (cursor == nullptr || cursor == currentCursor)
    return previous;
  while (QApplication::overrideCursor() != nullptr)
    QApplication::restoreOverrideCursor();
  if (cursor->id == IDC_WAIT)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  currentCursor = cursor;
  return previous;
}

HBRUSH GetStockBrush(int which) {
  return which == WHITE_BRUSH ? &whiteBrush : nullptr;
}

HBRUSH GetSysColorBrush(int colour) {
  static Brush window{0xFFFFFFu};
  static Brush windowText{0x000000u};
  if (colour == COLOR_WINDOW) {
    // Before the window system is there, the colour is filled in when it comes.
    if (QCoreApplication::instance() != nullptr) {
      const QColor c = QApplication::palette().color(QPalette::Base);
      window.rgb = static_cast<unsigned>(c.red() | (c.green() << 8) | (c.blue() << 16));
    }
    return &window;
  }
  return colour == COLOR_WINDOWTEXT ? &windowText : nullptr;
}
