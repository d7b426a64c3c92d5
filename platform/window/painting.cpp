// Top-level windows that paint their client area with text: WM_PAINT owed and handed out by
// the message loop, BeginPaint and EndPaint, TextOut in the system font with the colours set
// on the painting's context. A painting is kept: Qt shows it again whenever the client is
// repainted (also during waits, when no procedure runs), and it is offered to assistive
// technology as one read-only text, a line for each painted line.
#include "platform/window/window_internal.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QWindow>

#include <algorithm>

using namespace windowlayer;

namespace {

// A context handed out by BeginPaint, until EndPaint.
struct Painting {
  HDC dc;
  WindowRecord *window;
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

// The painted text of a window for assistive technology: one read-only text, a line for
// each line of the painting, that a screen reader reads as a document (all of it, or line by
// line with the caret). It draws nothing itself, since the client shows the painting beneath,
// and takes no clicks; Tab reaches it before the window's controls.
class PaintedTextView final : public QPlainTextEdit {
public:
  explicit PaintedTextView(QWidget *parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::NoContextMenu);
    setUndoRedoEnabled(false);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    viewport()->setAutoFillBackground(false);
    setFont(QApplication::font());
  }

protected:
  void paintEvent(QPaintEvent *) override {}
};

// The painting's lines from the top, each the texts at one height left to right with the
// blanks between them made one; the blanks that start a line stay, those that end it go.
QStringList linesOf(const std::vector<PaintedText> &texts) {
  std::vector<const PaintedText *> order;
  for (const PaintedText &t : texts)
    order.push_back(&t);
  std::stable_sort(order.begin(), order.end(), [](const PaintedText *a, const PaintedText *b) {
    return a->y != b->y ? a->y < b->y : a->x < b->x;
  });
  QStringList lines;
  int lastY = 0;
  for (const PaintedText *t : order) {
    QString piece = t->text;
    while (!piece.isEmpty() && piece.back().isSpace())
      piece.chop(1);
    if (lines.isEmpty() || t->y != lastY) {
      lines << piece;
      lastY = t->y;
    } else if (!piece.trimmed().isEmpty()) {
      lines.back() += QLatin1Char(' ') + piece.trimmed();
    }
  }
  return lines;
}

// Offers the window's painting as its text, and announces the lines that a new painting
// changed.
void offerText(WindowRecord *w, const QStringList &before) {
  const QStringList lines = linesOf(w->paintedTexts);
  if (lines.isEmpty() && w->paintedView == nullptr)
    return;
  if (w->paintedView == nullptr) {
    auto *view = new PaintedTextView(w->client);
    view->setAccessibleName(w->widget->windowTitle());
    w->paintedView = view;
    // The text comes first in the Tab order, before the controls made with the window.
    QWidget *previous = view;
    for (WindowRecord *control : liveWindows())
      if (control->parent == w && control->widget != nullptr) {
        QWidget::setTabOrder(previous, control->widget);
        previous = control->widget;
      }
    view->show();
  }
  auto *view = static_cast<QPlainTextEdit *>(w->paintedView);
  const QString text = lines.join(QLatin1Char('\n'));
  if (view->toPlainText() != text) {
    const int caret = view->textCursor().position();
    view->setPlainText(text);
    QTextCursor cursor = view->textCursor();
    cursor.setPosition(std::min(caret, static_cast<int>(text.size())));
    view->setTextCursor(cursor);
  }
  const QFontMetrics font(QApplication::font());
  QRect area;
  for (const PaintedText &t : w->paintedTexts)
    area |= areaOf(t, font);
  view->setGeometry(area);
  QStringList changed;
  for (int i = 0; i < lines.size(); ++i)
    if (!before.isEmpty() && (i >= before.size() || before[i] != lines[i]) &&
        !lines[i].trimmed().isEmpty())
      changed << lines[i].simplified();
  if (changed.isEmpty() || !w->widget->isVisible())
    return;
  if (w->notice == nullptr)
    w->notice = new NoticeWidget(w->client);
  announce(w->notice, changed.join(QStringLiteral(". ")));
}

// Uncovering or mapping a window owes it a painting, as on any desktop without retained
// windows; the procedure's WM_PAINT then runs from the message loop.
class ExposureWatch final : public QObject {
public:
  explicit ExposureWatch(QObject *owner) : QObject(owner) {}

protected:
  bool eventFilter(QObject *object, QEvent *event) override {
    if (event->type() != QEvent::Expose || !static_cast<QWindow *>(object)->isExposed())
      return false;
    for (WindowRecord *w : liveWindows())
      if (isTopLevel(w) && w->widget != nullptr && w->widget->windowHandle() == object)
        owePaint(w);
    return false;
  }
};

} // namespace

void windowlayer::owePaint(WindowRecord *w) {
  if (isTopLevel(w))
    w->paintOwed = true;
}

void windowlayer::watchExposure(WindowRecord *w) {
  // Owned by the application, so that it goes with it rather than after it.
  static QPointer<ExposureWatch> watch;
  if (watch == nullptr)
    watch = new ExposureWatch(QCoreApplication::instance());
  QWindow *handle = w->widget != nullptr ? w->widget->windowHandle() : nullptr;
  if (handle == nullptr)
    return;
  handle->removeEventFilter(watch);
  handle->installEventFilter(watch);
}

bool windowlayer::takeOwedWindowPaint(MSG *message, const WindowRecord *held) {
  for (WindowRecord *w : liveWindows())
    if (isTopLevel(w) && w != held && w->paintOwed && w->widget != nullptr &&
        w->widget->isVisible() && !w->widget->isMinimized()) {
      // Handed out once: a procedure that does not paint is not asked again and again.
      w->paintOwed = false;
      *message = MSG{w, WM_PAINT, 0, 0};
      return true;
    }
  return false;
}

void windowlayer::showPainting(const WindowRecord *w, QPainter &painter) {
  const QFontMetrics font(QApplication::font());
  painter.setFont(QApplication::font());
  for (const PaintedText &t : w->paintedTexts) {
    painter.fillRect(areaOf(t, font), colourOf(t.background));
    painter.setPen(colourOf(t.foreground));
    painter.drawText(t.x, t.y + font.ascent(), t.text);
  }
}

HDC BeginPaint(HWND window, PAINTSTRUCT *paint) {
  if (!isLive(window) || !isTopLevel(window) || paint == nullptr)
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
    const QStringList before = linesOf(window->paintedTexts);
    window->paintedTexts = std::move(found->texts);
    offerText(window, before);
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
