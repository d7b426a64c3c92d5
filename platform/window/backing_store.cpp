// Writing pixels straight into a window's backing store. The backing store (and the image of
// a grab) is a 32-bit image in which an opaque colour is the same four bytes in each of its
// formats, so the owner-drawn buttons' bytes are widened into it and the client area's
// background is filled into it directly: each pixel written once, no fill beneath a button,
// no blending and no conversion. Any other device is painted through the painter.
#include "platform/window/window_internal.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace windowlayer {

namespace {

constexpr std::uint32_t opaqueBlack = 0xFF000000u;
constexpr std::uint32_t opaqueWhite = 0xFFFFFFFFu;

// Above this size (1920 x 1080 stays below) a backing store does not stay in the processor's
// caches while it is written, and the next to read it is the window system: its rows are then
// written whole cache lines at a time past the caches, which at 3840 x 2160 halves the time
// of a whole repaint. Smaller ones are written through the caches, which is quicker there.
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
void writeButtonArea(const Window *w, const QRect &area, const Target &target) {
  const int drawnRight = std::min(area.right() + 1, w->pixelWidth);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    std::uint32_t *to = target.at(area.left(), y);
    int x = area.left();
    if (y < w->pixelHeight && x < drawnRight) {
      widenRow(w->pixels.data() + static_cast<std::ptrdiff_t>(y) * w->pixelWidth + x, to,
               drawnRight - x, target.streamed);
      to += drawnRight - x;
      x = drawnRight;
    }
    fillRow(to, area.right() + 1 - x, opaqueWhite, target.streamed);
  }
}

} // namespace

void showButtonPixels(const Window *w, QPainter &painter, const QRegion &region) {
  if (Target target; straightTarget(painter, &target)) {
    for (const QRect &r : straightArea(painter, target, region, w->widget->size()))
      writeButtonArea(w, r, target);
    endRows(target);
    return;
  }
  // Elsewhere the pixels are a grey image, which any device takes.
  const QImage pixels(w->pixels.data(), w->pixelWidth, w->pixelHeight, w->pixelWidth,
                      QImage::Format_Grayscale8);
  const QRect drawn(0, 0, w->pixelWidth, w->pixelHeight);
  for (const QRect &r : region & w->widget->rect()) {
    if (const QRect inside = r & drawn; !inside.isEmpty())
      painter.drawImage(inside.topLeft(), pixels, inside);
    for (const QRect &outside : QRegion(r) - drawn)
      painter.fillRect(outside, QColor(Qt::white));
  }
}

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

} // namespace windowlayer
