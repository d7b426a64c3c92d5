// What the layer tells assistive technology beyond what Qt's widgets tell of themselves: a
// top-level window is a frame named by its caption, and a status line is a notification whose
// name is its text. A screen reader speaks a notification when it is shown, and the layer
// shows it anew with every text (announceStatusLine), so each one is spoken at once.
#include "platform/window/window_internal.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class StatusLineAccessible final : public QAccessibleWidget {
public:
  explicit StatusLineAccessible(QWidget *label)
      : QAccessibleWidget(label, QAccessible::Notification) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name)
      return static_cast<QLabel *>(widget())->text();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface *windowFactory(const QString &, QObject *object) {
  if (auto *frame = dynamic_cast<FrameWidget *>(object))
    return new QAccessibleWidget(frame, QAccessible::Window);
  if (auto *client = dynamic_cast<ClientWidget *>(object))
    return new QAccessibleWidget(client, QAccessible::Pane);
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
  if (existing != nullptr && existing->role() != QAccessible::Notification)
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

void windowlayer::announceStatusLine(QWidget *label, bool sameText) {
  if (sameText) {
    QAccessibleEvent named(label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
  }
  QAccessibleEvent shown(label, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}
