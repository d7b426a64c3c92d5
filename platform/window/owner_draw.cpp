// Owner-drawn buttons: their own pixels, the drawings the message loop owes them, and how
// those reach the screen in whole frames. While the program's loop owes a drawing that it can
// make now, Qt's repaints of the button's top-level window are held back, and released in one
// frame once the drawings are done.
//
// Pixels reach a window's backing store straight: the backing store (and the image of a grab)
// is a 32-bit image in which an opaque colour is the same four bytes in each of its formats,
// so the buttons' bytes are widened into it and the client area's background is filled into
// it directly: each pixel written once, no fill beneath a button, no blending and no
// conversion. Any other device is painted through the painter.
#include "platform/window/window_internal.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QKeyEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace windowlayer {

namespace {

constexpr std::uint32_t opaqueBlack = 0xFF000000u;
constexpr std::uint32_t opaqueWhite = 0xFFFFFFFFu;

// Above this size (1920 x 1080 stays below) a backing store does not stay in the processor's
// caches while it is written, and the next to read it is the window system: its rows are then
// written whole cache lines at a time past the caches, which at 3840 x 2160 takes two fifths
// off a whole repaint (bench_repaint). Smaller ones are written through the caches, which is
// quicker there.
constexpr qsizetype streamedAbove = 8 * 1024 * 1024;

// Where a painter's pixels go in a 32-bit image that it writes unscaled.
struct Target {
  std::uint8_t *bits = nullptr;
  qsizetype rowBytes = 0;
  QPoint origin; // of the painter's coordinates in the image
  QRect bounds;  // the image, in the painter's coordinates
  bool streamed = false;

  std::uint32_t *at(int x, int y) const {
    return reinterpret_cast<std::uint32_t *>(bits + (y + origin.y()) * rowBytes) + (x + origin.x());
  }
};

bool straightTarget(QPainter &painter, Target *target) {
  QPaintEngine *engine = painter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster || painter.hasClipping() ||
      painter.opacity() != 1.0)
    return false;
  QPaintDevice *device = engine->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image)
    return false;
  auto *image = static_cast<QImage *>(device);
  const QImage::Format format = image->format();
  // A shared image would be copied by bits(), away from the buffer the painter writes.
  if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
       format != QImage::Format_ARGB32_Premultiplied) ||
      !image->isDetached())
    return false;
  const QTransform &transform = painter.deviceTransform();
  if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
      transform.dy() != std::floor(transform.dy()))
    return false;
  target->origin = QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
  target->bits = image->bits();
  target->rowBytes = image->bytesPerLine();
  target->bounds = image->rect().translated(-target->origin);
  target->streamed = image->sizeInBytes() > streamedAbove;
  return true;
}

// Where the painter would write of the region (in its own coordinates, within size): inside
// the system clip (what other widgets leave uncovered) and the image.
QRegion straightArea(QPainter &painter, const Target &target, const QRegion &region, QSize size) {
  QRegion area = region & QRect(QPoint(), size);
  const QRegion clip = painter.paintEngine()->systemClip();
  if (!clip.isEmpty())
    area &= clip.translated(-target.origin);
  return area & target.bounds;
}

#if defined(__SSE2__)
bool lineAligned(const std::uint32_t *to) {
  return (reinterpret_cast<std::uintptr_t>(to) & 63) == 0;
}

// Sixteen pixels: one cache line, once the row is aligned.
void storeLine(std::uint32_t *to, __m128i a, __m128i b, __m128i c, __m128i d, bool streamed) {
  auto *out = reinterpret_cast<__m128i *>(to);
  if (streamed) {
    _mm_stream_si128(out, a);
    _mm_stream_si128(out + 1, b);
    _mm_stream_si128(out + 2, c);
    _mm_stream_si128(out + 3, d);
  } else {
    _mm_store_si128(out, a);
    _mm_store_si128(out + 1, b);
    _mm_store_si128(out + 2, c);
    _mm_store_si128(out + 3, d);
  }
}
#endif

// Each byte (0 black, 255 white) becomes the opaque pixel of its colour.
void widenRow(const std::uint8_t *from, std::uint32_t *to, int count, bool streamed) {
  int i = 0;
#if defined(__SSE2__)
  for (; i < count && !lineAligned(to + i); ++i)
    to[i] = opaqueBlack | from[i] * 0x010101u;
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(opaqueBlack));
  for (; i + 16 <= count; i += 16) {
    const __m128i grey = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i));
    const __m128i low = _mm_unpacklo_epi8(grey, grey);
    const __m128i high = _mm_unpackhi_epi8(grey, grey);
    storeLine(to + i, _mm_or_si128(_mm_unpacklo_epi16(low, low), opaque),
              _mm_or_si128(_mm_unpackhi_epi16(low, low), opaque),
              _mm_or_si128(_mm_unpacklo_epi16(high, high), opaque),
              _mm_or_si128(_mm_unpackhi_epi16(high, high), opaque), streamed);
  }
#else
  (void)streamed;
#endif
  for (; i < count; ++i)
    to[i] = opaqueBlack | from[i] * 0x010101u;
}

void fillRow(std::uint32_t *to, int count, std::uint32_t colour, bool streamed) {
  int i = 0;
#if defined(__SSE2__)
  for (; i < count && !lineAligned(to + i); ++i)
    to[i] = colour;
  const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
  for (; i + 16 <= count; i += 16)
    storeLine(to + i, four, four, four, four, streamed);
#else
  (void)streamed;
#endif
  for (; i < count; ++i)
    to[i] = colour;
}

// The streamed rows are in memory before the window system is told to read them.
void endRows(const Target &target) {
#if defined(__SSE2__)
  if (target.streamed)
    _mm_sfence();
#else
  (void)target;
#endif
}

// One rectangle of the button (in its own coordinates). Outside its pixels (a button grown
// since its last drawing) the button is white.
void writeButtonArea(const WindowRecord *w, const QRect &area, const Target &target) {
  const int drawnRight = std::min(area.right() + 1, w->drawing.width);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    std::uint32_t *to = target.at(area.left(), y);
    int x = area.left();
    if (y < w->drawing.height && x < drawnRight) {
      widenRow(w->drawing.pixels.data() + static_cast<std::ptrdiff_t>(y) * w->drawing.width + x, to,
               drawnRight - x, target.streamed);
      to += drawnRight - x;
      x = drawnRight;
    }
    fillRow(to, area.right() + 1 - x, opaqueWhite, target.streamed);
  }
}

// Paints the region (in the button's coordinates) of an owner-drawn button from its pixels.
void showButtonPixels(const WindowRecord *w, QPainter &painter, const QRegion &region) {
  if (Target target; straightTarget(painter, &target)) {
    for (const QRect &r : straightArea(painter, target, region, w->widget->size()))
      writeButtonArea(w, r, target);
    endRows(target);
    return;
  }
  // Elsewhere the pixels are a grey image, which any device takes.
  const QImage pixels(w->drawing.pixels.data(), w->drawing.width, w->drawing.height,
                      w->drawing.width, QImage::Format_Grayscale8);
  const QRect drawn(0, 0, w->drawing.width, w->drawing.height);
  for (const QRect &r : region & w->widget->rect()) {
    if (const QRect inside = r & drawn; !inside.isEmpty())
      painter.drawImage(inside.topLeft(), pixels, inside);
    for (const QRect &outside : QRegion(r) - drawn)
      painter.fillRect(outside, QColor(Qt::white));
  }
}

} // namespace

void fillOpaque(QPainter &painter, const QRegion &region, QSize size, QColor colour) {
  if (Target target; colour.alpha() == 255 && straightTarget(painter, &target)) {
    const std::uint32_t pixel = colour.rgb();
    for (const QRect &r : straightArea(painter, target, region, size))
      for (int y = r.top(); y <= r.bottom(); ++y)
        fillRow(target.at(r.left(), y), r.width(), pixel, target.streamed);
    endRows(target);
    return;
  }
  for (const QRect &r : region)
    painter.fillRect(r, colour);
}

bool drawable(const WindowRecord *w) {
  return w->kind == WindowRecord::ownerDrawButton && (w->drawing.owed || w->drawing.focusOwed) &&
         w->widget != nullptr && w->widget->isVisible() && !w->widget->window()->isMinimized();
}

bool holdsFrame(const WindowRecord *top) {
  if (!loopTakesDrawings())
    return false;
  for (WindowRecord *w : liveWindows())
    if (drawable(w) && topLevelOf(w) == top)
      return true;
  return false;
}

namespace {

// What a drawing context has written to, in its pixels' coordinates; empty for none.
QRect writtenArea(HDC dc) {
  if (dc == nullptr)
    return QRect();
  const RECT written = GetWrittenBounds(dc);
  if (written.right <= written.left)
    return QRect();
  return QRect(QPoint(written.left, written.top), QPoint(written.right - 1, written.bottom - 1));
}

// The first column in [from, limit) where two rows differ, or limit.
int firstDifference(const std::uint8_t *a, const std::uint8_t *b, int from, int limit) {
  for (; from + 8 <= limit && std::memcmp(a + from, b + from, 8) == 0; from += 8) {
  }
  while (from < limit && a[from] == b[from])
    ++from;
  return from;
}

// The last column in (limit, from] where two rows differ, or limit.
int lastDifference(const std::uint8_t *a, const std::uint8_t *b, int from, int limit) {
  for (; from - 8 >= limit && std::memcmp(a + from - 7, b + from - 7, 8) == 0; from -= 8) {
  }
  while (from > limit && a[from] == b[from])
    --from;
  return from;
}

// Has Qt repaint the area where an owner-drawn button's pixels differ from what was shown,
// and takes them into the shown copy: a button drawn again alike has nothing to repaint.
void refreshShown(WindowRecord *w) {
  OwnerDrawing &d = w->drawing;
  const QRect area = d.unshownArea | writtenArea(d.dc);
  if (area.isEmpty() || w->widget == nullptr)
    return;
  d.unshownArea = QRect();
  // Without a copy to compare with, whatever may have changed is painted again.
  if (d.shownStale) {
    w->widget->update(area);
    return;
  }
  const auto width = static_cast<std::size_t>(area.width());
  int top = -1, bottom = -1;
  int left = area.right() + 1, right = area.left() - 1;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y) * d.width;
    const std::uint8_t *now = d.pixels.data() + row;
    std::uint8_t *shown = d.shown.data() + row;
    if (std::memcmp(now + area.left(), shown + area.left(), width) == 0)
      continue;
    // Columns are looked for only outside those found changed already.
    left = firstDifference(now, shown, area.left(), left);
    right = lastDifference(now, shown, area.right(), right);
    std::memcpy(shown + area.left(), now + area.left(), width);
    top = top < 0 ? y : top;
    bottom = y;
  }
  if (top >= 0)
    w->widget->update(QRect(QPoint(left, top), QPoint(right, bottom)));
}

// The visible buttons drawn since they were last shown are marked for painting.
void refreshVisibleButtons() {
  for (WindowRecord *w : liveWindows())
    if (w->kind == WindowRecord::ownerDrawButton && w->widget != nullptr && w->widget->isVisible())
      refreshShown(w);
}

// A resize held back gives the window its repaint again: what it left to paint goes out with
// the next repaint, which the caller makes.
void releaseResize(FrameWidget *frame) {
  if (!frame->resizeHeld)
    return;
  frame->resizeHeld = false;
  // Unless the window was hidden or minimised since, as Qt would have it then.
  if (const QWindow *window = frame->windowHandle(); window != nullptr && window->isExposed())
    frame->setAttribute(Qt::WA_Mapped);
  frame->updateHeld = true;
}

// An exposure held back is delivered now, over the whole window.
bool releaseExpose(FrameWidget *frame) {
  if (!frame->exposeHeld)
    return false;
  frame->exposeHeld = false;
  QWindow *window = frame->windowHandle();
  if (window == nullptr || !window->isExposed())
    return false;
  QExposeEvent expose(QRect(QPoint(), window->size()));
  QCoreApplication::sendEvent(window, &expose);
  return true;
}

// Gives every frame what it held back: its resize and exposure, and its repaint, which is
// made at once when now, and otherwise posted if one was held.
void releaseFrames(bool now) {
  refreshVisibleButtons();
  for (WindowRecord *w : liveWindows()) {
    FrameWidget *frame = frameOf(w);
    if (frame == nullptr)
      continue;
    releaseResize(frame);
    if (releaseExpose(frame) || !(now || frame->updateHeld))
      continue;
    frame->updateHeld = false;
    if (now) {
      QEvent update(QEvent::UpdateRequest);
      QCoreApplication::sendEvent(frame, &update);
    } else {
      QCoreApplication::postEvent(frame, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }
  }
}

} // namespace

void presentDrawingsNow() {
  releaseFrames(true);
}

void releaseHeldFrames() {
  releaseFrames(false);
}

bool takeOwedDrawing(MSG *message) {
  for (WindowRecord *w : liveWindows())
    if (drawable(w)) {
      *message = MSG{w, WM_PAINT, 0, 0};
      return true;
    }
  releaseHeldFrames();
  return false;
}

namespace {

void serveModalDraws() {
  if (modalDepth == 0 || waitDepth > 0)
    return;
  for (std::size_t i = 0; i < liveWindows().size(); ++i) {
    WindowRecord *w = liveWindows()[i];
    if (drawable(w))
      performPendingDraws(w);
  }
}

} // namespace

void scheduleModalDraws() {
  if (modalDepth > 0)
    QTimer::singleShot(0, serveModalDraws);
}

void requestDraw(WindowRecord *w) {
  w->drawing.owed = true;
  scheduleModalDraws();
}

namespace {

// Marks an owner-drawn button for a drawing of its focus frame from the message loop.
void requestFocusDraw(WindowRecord *w) {
  w->drawing.focusOwed = true;
  scheduleModalDraws();
}

// Makes an area of one-byte pixels in rows of width white.
void whiten(std::vector<std::uint8_t> &pixels, int width, const QRect &area) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    std::uint8_t *row = pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
    std::fill(row + area.left(), row + area.right() + 1, std::uint8_t{255});
  }
}

// The pixels are white outside the drawn area: made white there, they are white throughout,
// whatever the rows' width, and a drawing of another size needs only what it adds past the
// old one made white. The shown copy is left until the next drawing of the same size: the
// button is shown whole meanwhile.
void resizeDrawing(OwnerDrawing &d, int width, int height) {
  whiten(d.pixels, d.width, d.drawnArea);
  d.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 255);
  d.width = width;
  d.height = height;
  d.drawnArea = QRect();
  d.unshownArea = QRect();
  d.shownStale = true;
}

// Sends WM_DRAWITEM for the button with action now and puts the result on screen soon.
void drawItem(WindowRecord *w, std::uint16_t action) {
  QWidget *widget = w->widget;
  if (widget == nullptr || waitDepth > 0)
    return;
  OwnerDrawing &d = w->drawing;
  const int width = widget->width();
  const int height = widget->height();
  // A drawing of another size is shown whole. Until the next drawing the screen shows the
  // pixels as they are, which the shown copy then takes.
  if (width != d.width || height != d.height) {
    resizeDrawing(d, width, height);
    widget->update();
  } else if (d.shownStale) {
    d.shown.assign(d.pixels.begin(), d.pixels.end());
    d.shownStale = false;
  }
  // A whole item is drawn onto white: the owner draws only the black of its picture.
  if (action == ODA_DRAWENTIRE) {
    whiten(d.pixels, d.width, d.drawnArea);
    d.unshownArea |= d.drawnArea;
    d.drawnArea = QRect();
  }
  DRAWITEMSTRUCT item;
  item.CtlID = static_cast<std::uint16_t>(w->id);
  item.itemAction = action;
  item.itemState = static_cast<std::uint16_t>(
      (widget->hasFocus() ? ODS_FOCUS : 0) |
      (static_cast<QAbstractButton *>(widget)->isDown() ? ODS_SELECTED : 0));
  item.hDC = CreateSurfaceDC(d.pixels.empty() ? nullptr : d.pixels.data(), width, height);
  item.rcItem = RECT{0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
  d.dc = item.hDC;
  WindowRecord *owner = w->parent;
  SendMessage(owner, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&item));
  // The owner may have waited meanwhile, which showed the drawing as it was then: what it
  // drew after is shown too.
  if (isLive(w) && w->widget != nullptr) {
    const QRect written = writtenArea(item.hDC);
    d.drawnArea |= written;
    d.unshownArea |= written;
    d.dc = nullptr;
    refreshShown(w);
  }
  DeleteDC(item.hDC);
}

} // namespace

void performPendingDraws(WindowRecord *w) {
  if (w->drawing.owed) {
    w->drawing.owed = false;
    drawItem(w, ODA_DRAWENTIRE);
  }
  // The owner may have destroyed windows meanwhile; w is looked up again.
  if (!isLive(w))
    return;
  if (w->drawing.focusOwed) {
    w->drawing.focusOwed = false;
    drawItem(w, ODA_FOCUS);
  }
}

void drawFocusFramesNow() {
  bool drawn = false;
  for (std::size_t i = 0; i < liveWindows().size(); ++i) {
    WindowRecord *w = liveWindows()[i];
    if (w->drawing.focusOwed && !w->drawing.owed && drawable(w)) {
      w->drawing.focusOwed = false;
      drawItem(w, ODA_FOCUS);
      drawn = true;
    }
  }
  if (drawn)
    presentDrawingsNow();
}

} // namespace windowlayer

using namespace windowlayer;

OwnerDrawWidget::OwnerDrawWidget(WindowRecord *w, QWidget *parent) : QAbstractButton(parent) {
  record = w;
  // Tab reaches the owner-drawn buttons, so that the keyboard alone can visit each one (and a
  // screen reader read its picture) before choosing.
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(this, &QAbstractButton::clicked,
          [w] { postMessage(w->parent, WM_COMMAND, static_cast<WPARAM>(w->id), 0); });
  connect(this, &QAbstractButton::pressed, [w] { drawItem(w, ODA_SELECT); });
  connect(this, &QAbstractButton::released, [w] { drawItem(w, ODA_SELECT); });
}

// Enter presses the focused button, as Space does.
void OwnerDrawWidget::keyPressEvent(QKeyEvent *event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::NoModifier)
    click();
  else
    QAbstractButton::keyPressEvent(event);
}

void OwnerDrawWidget::paintEvent(QPaintEvent *event) {
  refreshShown(record);
  QPainter painter(this);
  showButtonPixels(record, painter, event->region());
}

void OwnerDrawWidget::resizeEvent(QResizeEvent *) {
  requestDraw(record);
}
void OwnerDrawWidget::focusInEvent(QFocusEvent *) {
  requestFocusDraw(record);
}
void OwnerDrawWidget::focusOutEvent(QFocusEvent *) {
  requestFocusDraw(record);
}
