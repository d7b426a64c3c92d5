// Top-level windows that paint their client area with text: WM_PAINT owed and handed out by
// the message loop, BeginPaint and EndPaint, TextOut in the system font with the colours set
// on the painting's context. A painting is kept: Qt shows it again whenever the client is
// repainted (also during waits, when no procedure runs), and every line of it is offered to
// assistive technology as a label of its own.
#include "platform/window/window_internal.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QWindow>

#include <algorithm>

using namespace windowlayer;

namespace {

// A context handed out by BeginPaint, until EndPaint.
struct Painting {
  HDC dc;
  Window *window;
  COLORREF background;
  COLORREF foreground;
  std::vector<PaintedText> texts;
};

std::vector<Painting> &paintings() {
  static std::vector<Painting> open;
  return open;
}

Painting *paintingOf(HDC dc) {
  for (Painting &p : paintings())
    if (p.dc == dc)
      return &p;
  return nullptr;
}

QColor colourOf(COLORREF c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

QRect areaOf(const PaintedText &t, const QFontMetrics &font) {
  return QRect(t.x, t.y, font.horizontalAdvance(t.text), font.height());
}

bool operator==(const PaintedText &a, const PaintedText &b) {
  return a.x == b.x && a.y == b.y && a.text == b.text && a.background == b.background &&
         a.foreground == b.foreground;
}

// Where a text shows: its box, and the ink that reaches past it.
QRect shownAreaOf(const PaintedText &t, const QFontMetrics &font) {
  const QRect ink = font.boundingRect(t.text).translated(t.x, t.y + font.ascent());
  return areaOf(t, font).united(ink.adjusted(-1, -1, 1, 1));
}

// Where a new painting differs from the one before: the texts that are not the same in both,
// one after the other.
QRegion changedArea(const std::vector<PaintedText> &before, const std::vector<PaintedText> &after) {
  const QFontMetrics font(QApplication::font());
  QRegion changed;
  for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
    if (i < before.size() && i < after.size() && before[i] == after[i])
      continue;
    if (i < before.size())
      changed += shownAreaOf(before[i], font);
    if (i < after.size())
      changed += shownAreaOf(after[i], font);
  }
  return changed;
}

// Stands over one painted line for assistive technology: a label with the line's words,
// drawing nothing itself (the client shows the painting beneath) and taking no input.
class PaintedLineLabel final : public QLabel {
public:
  explicit PaintedLineLabel(QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }

protected:
  void paintEvent(QPaintEvent *) override {}
};

// One label for each line of the painting (the texts at one height, left to right), in
// order from the top, ahead of the window's controls.
void offerLines(Window *w) {
  const QFontMetrics font(QApplication::font());
  struct Line {
    int y;
    QRect area;
    QString text;
  };
  std::vector<const PaintedText *> order;
  for (const PaintedText &t : w->paintedTexts)
    order.push_back(&t);
  std::stable_sort(order.begin(), order.end(), [](const PaintedText *a, const PaintedText *b) {
    return a->y != b->y ? a->y < b->y : a->x < b->x;
  });
  std::vector<Line> lines;
  for (const PaintedText *t : order) {
    if (lines.empty() || lines.back().y != t->y)
      lines.push_back(Line{t->y, areaOf(*t, font), t->text});
    else {
      lines.back().area = lines.back().area.united(areaOf(*t, font));
      lines.back().text += QLatin1Char(' ') + t->text;
    }
  }
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [](Line &l) {
                               l.text = l.text.simplified();
                               return l.text.isEmpty();
                             }),
              lines.end());
  while (w->paintedLines.size() > lines.size()) {
    delete w->paintedLines.back();
    w->paintedLines.pop_back();
  }
  bool added = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == w->paintedLines.size()) {
      auto *label = new PaintedLineLabel(w->client);
      w->paintedLines.push_back(label);
      label->show();
      added = true;
    }
    auto *label = static_cast<QLabel *>(w->paintedLines[i]);
    label->setText(lines[i].text);
    label->setGeometry(lines[i].area);
  }
  // New labels come last among the client's children; the lines are read first.
  if (added)
    for (auto line = w->paintedLines.rbegin(); line != w->paintedLines.rend(); ++line)
      (*line)->lower();
}

// Uncovering or mapping a window owes it a painting, as on any desktop without retained
// windows; the procedure's WM_PAINT then runs from the message loop.
class ExposureWatch final : public QObject {
protected:
  bool eventFilter(QObject *object, QEvent *event) override {
    if (event->type() != QEvent::Expose || !static_cast<QWindow *>(object)->isExposed())
      return false;
    for (Window *w : liveWindows())
      if (w->kind == Window::topLevel && w->widget != nullptr &&
          w->widget->windowHandle() == object)
        owePaint(w);
    return false;
  }
};

} // namespace

void windowlayer::owePaint(Window *w) {
  if (w->kind == Window::topLevel)
    w->paintOwed = true;
}

void windowlayer::watchExposure(Window *w) {
  static ExposureWatch watch;
  QWindow *handle = w->widget != nullptr ? w->widget->windowHandle() : nullptr;
  if (handle == nullptr)
    return;
  handle->removeEventFilter(&watch);
  handle->installEventFilter(&watch);
}

bool windowlayer::takeOwedWindowPaint(MSG *message, const Window *held) {
  for (Window *w : liveWindows())
    if (w->kind == Window::topLevel && w != held && w->paintOwed && w->widget != nullptr &&
        w->widget->isVisible() && !w->widget->isMinimized()) {
      // Handed out once: a procedure that does not paint is not asked again and again.
      w->paintOwed = false;
      *message = MSG{w, WM_PAINT, 0, 0};
      return true;
    }
  return false;
}

void windowlayer::showPainting(const Window *w, QPainter &painter) {
  const QFontMetrics font(QApplication::font());
  painter.setFont(QApplication::font());
  for (const PaintedText &t : w->paintedTexts) {
    painter.fillRect(areaOf(t, font), colourOf(t.background));
    painter.setPen(colourOf(t.foreground));
    painter.drawText(t.x, t.y + font.ascent(), t.text);
  }
}

HDC BeginPaint(HWND window, PAINTSTRUCT *paint) {
  if (!isLive(window) || window->kind != Window::topLevel || paint == nullptr)
    return nullptr;
  window->paintOwed = false;
  HDC dc = CreateSurfaceDC(nullptr, 0, 0);
  paintings().push_back(Painting{dc, window, GetSysColor(COLOR_WINDOW), 0, {}});
  const QSize size = window->client->size();
  paint->hdc = dc;
  paint->fErase = false;
  paint->rcPaint =
      RECT{0, 0, static_cast<std::int16_t>(size.width()), static_cast<std::int16_t>(size.height())};
  return dc;
}

void EndPaint(HWND window, const PAINTSTRUCT *paint) {
  if (paint == nullptr)
    return;
  auto &open = paintings();
  const auto found = std::find_if(open.begin(), open.end(),
                                  [paint](const Painting &p) { return p.dc == paint->hdc; });
  if (found == open.end())
    return;
  if (isLive(window) && found->window == window) {
    const QRegion changed = changedArea(window->paintedTexts, found->texts);
    window->paintedTexts = std::move(found->texts);
    offerLines(window);
    if (!changed.isEmpty())
      window->client->update(changed);
  }
  DeleteDC(found->dc);
  open.erase(found);
}

namespace {

COLORREF setColour(HDC dc, COLORREF Painting::*which, COLORREF colour) {
  Painting *p = paintingOf(dc);
  if (p == nullptr)
    return 0;
  const COLORREF previous = p->*which;
  p->*which = colour;
  return previous;
}

} // namespace

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  return setColour(dc, &Painting::background, colour);
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  return setColour(dc, &Painting::foreground, colour);
}

bool TextOut(HDC dc, int x, int y, const char *text, int count) {
  Painting *p = paintingOf(dc);
  if (p == nullptr || text == nullptr || count < 0)
    return false;
  p->texts.push_back(
      PaintedText{x, y, QString::fromLatin1(text, count), p->background, p->foreground});
  return true;
}

COLORREF GetSysColor(int index) {
  HBRUSH brush = GetSysColorBrush(index);
  return brush != nullptr ? brush->rgb : 0;
}
