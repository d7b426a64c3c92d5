// What the layer tells assistive technology beyond what Qt's widgets tell of themselves: a
// top-level window is a frame named by its caption, a status line is a status bar whose text
// can be read at any time, a scroll bar's value is what its field shows, and a notice is a
// notification whose name is its text. A screen reader speaks a notification when it is
// shown, and the layer shows one anew with every text it tells of (announce), so each is
// spoken at once.
#include "platform/window/window_internal.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>

using namespace windowlayer;

namespace {

class NoticeAccessible final : public QAccessibleWidget {
public:
  explicit NoticeAccessible(QWidget *notice)
      : QAccessibleWidget(notice, QAccessible::Notification) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name)
      return static_cast<QLabel *>(widget())->text();
    return QAccessibleWidget::text(t);
  }
};

// A status line: named by its text, which its text interface also gives, as one line.
class StatusLineAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
  explicit StatusLineAccessible(QWidget *label)
      : QAccessibleWidget(label, QAccessible::StatusBar) {}

  void *interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface)
      return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name)
      return shown();
    return QAccessibleWidget::text(t);
  }

  void selection(int, int *start, int *end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override { return shown().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(shown().size()); }
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint &) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int *start, int *end) const override {
    *start = 0;
    *end = characterCount();
    return QString();
  }
  // A character is itself; every larger piece of the one line is the whole line.
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                       int *end) const override {
    const int count = characterCount();
    if (boundary == QAccessible::CharBoundary && offset >= 0 && offset < count) {
      *start = offset;
      *end = offset + 1;
    } else {
      *start = 0;
      *end = count;
    }
    return text(*start, *end);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                           int *end) const override {
    if (boundary == QAccessible::CharBoundary && offset > 0)
      return textAtOffset(offset - 1, boundary, start, end);
    *start = *end = 0;
    return QString();
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                          int *end) const override {
    if (boundary == QAccessible::CharBoundary && offset + 1 < characterCount())
      return textAtOffset(offset + 1, boundary, start, end);
    *start = *end = characterCount();
    return QString();
  }

private:
  QString shown() const { return static_cast<QLabel *>(widget())->text(); }
};

// The number that a scroll bar's field shows beside it, where it has one, is its value: a
// MIDI channel at position 0 reads as 1, as the dialog shows it. The range moves with it.
class ScrollBarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
  ScrollBarAccessible(QScrollBar *bar, WindowRecord *w)
      : QAccessibleWidget(bar, QAccessible::ScrollBar), record(w) {}

  void *interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface)
      return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value)
      return QString::number(shown());
    return QAccessibleWidget::text(t);
  }
  QVariant currentValue() const override { return shown(); }
  void setCurrentValue(const QVariant &) override {}
  QVariant maximumValue() const override { return bar()->maximum() + offset(); }
  QVariant minimumValue() const override { return bar()->minimum() + offset(); }
  QVariant minimumStepSize() const override { return 1; }

private:
  QScrollBar *bar() const { return static_cast<QScrollBar *>(widget()); }
  int shown() const {
    bool number = false;
    const WindowRecord *field = record->shownValue;
    const int value = isLive(field) && field->widget != nullptr
                          ? static_cast<QLabel *>(field->widget.data())->text().toInt(&number)
                          : 0;
    return number ? value : bar()->value();
  }
  int offset() const { return shown() - bar()->value(); }

  WindowRecord *record;
};

QAccessibleInterface *windowFactory(const QString &, QObject *object) {
  if (auto *frame = dynamic_cast<FrameWidget *>(object))
    return new QAccessibleWidget(frame, QAccessible::Window);
  if (auto *client = dynamic_cast<ClientWidget *>(object))
    return new QAccessibleWidget(client, QAccessible::Pane);
  if (auto *bar = qobject_cast<QScrollBar *>(object)) {
    WindowRecord *w = windowOf(bar);
    if (w != nullptr && w->kind == WindowRecord::scrollBar && w->widget == bar)
      return new ScrollBarAccessible(bar, w);
    return nullptr;
  }
  if (auto *notice = dynamic_cast<NoticeWidget *>(object))
    return new NoticeAccessible(notice);
  auto *label = dynamic_cast<StaticWidget *>(object);
  if (label == nullptr || label->record == nullptr || !label->record->statusLine)
    return nullptr;
  return new StatusLineAccessible(label);
}

} // namespace

void windowlayer::installAccessibleFactory() {
  static bool installed = false;
  if (installed)
    return;
  installed = true;
  QAccessible::installFactory(windowFactory);
}

void windowlayer::refreshAccessible(QWidget *widget) {
  // An interface made before the window became a status line is dropped, so that the next
  // question of a screen reader gets the status line's.
  QAccessibleInterface *existing = QAccessible::queryAccessibleInterface(widget);
  if (existing != nullptr && existing->role() != QAccessible::StatusBar)
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

NoticeWidget::NoticeWidget(QWidget *parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(0, 0, 0, 0);
  show();
}

void windowlayer::announce(NoticeWidget *notice, const QString &text) {
  // Qt tells of a new name itself, but not of one set again.
  const bool same = notice->text() == text;
  notice->setText(text);
  if (same) {
    QAccessibleEvent named(notice, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
  }
  QAccessibleEvent shown(notice, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}
