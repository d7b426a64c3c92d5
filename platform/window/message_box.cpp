// Modal message boxes.
#include "platform/window/window_internal.h"

#include <QEvent>
#include <QMessageBox>
#include <QScreen>

using namespace windowlayer;

namespace {

constexpr DWORD boxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// A box keeps its size, and is wide enough for its caption in the window manager's title bar.
class MessageBoxWidget final : public QMessageBox {
public:
  using QMessageBox::QMessageBox;

protected:
  void showEvent(QShowEvent *event) override {
    // Qt sizes the box here; it is centred over its owner (or the screen) at its final size.
    QMessageBox::showEvent(event);
    widenForCaption();
    const QRect around = parentWidget() != nullptr ? parentWidget()->window()->frameGeometry()
                                                   : screen()->availableGeometry();
    move(around.center() - rect().center());
    askForFrame(this, boxStyle);
  }

  // Qt sizes the box anew whenever its layout asks to be done again.
  bool event(QEvent *event) override {
    const bool result = QMessageBox::event(event);
    if (event->type() == QEvent::LayoutRequest && isVisible())
      widenForCaption();
    return result;
  }

private:
  void widenForCaption() {
    const int needed = captionRoom(windowTitle());
    if (width() < needed)
      setFixedSize(needed, height());
  }
};

} // namespace

int MessageBox(HWND owner, const char *text, const char *caption, UINT type) {
  WindowRecord *top = isLive(owner) ? topLevelOf(owner) : nullptr;
  QWidget *parent = top != nullptr ? top->widget.data() : nullptr;
  finishWindowSystemStart();
  MessageBoxWidget box(parent);
  box.setWindowTitle(QString::fromLatin1(caption != nullptr ? caption : ""));
  box.setText(QString::fromLatin1(text != nullptr ? text : ""));
  if ((type & MB_ICONQUESTION) != 0)
    box.setIcon(QMessageBox::Question);
  else if ((type & MB_ICONINFORMATION) != 0)
    box.setIcon(QMessageBox::Information);
  if ((type & 0xF) == MB_OKCANCEL) {
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
  }
  const int answer = runModal([&box] { return box.exec(); });
  // The box's owner takes the activation back when the box closes.
  if (parent != nullptr)
    parent->activateWindow();
  return answer == QMessageBox::Cancel ? IDCANCEL : IDOK;
}
