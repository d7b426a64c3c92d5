// Modal message boxes.
#include "platform/window/window_internal.h"

#include <QMessageBox>

using namespace windowlayer;

// Shows a modal box over the owner's top-level window, or without a parent if the owner is null or
// no longer live, and blocks until it is answered.
int MessageBox(HWND owner, const char *text, const char *caption, UINT type) {
  Window *top = isLive(owner) ? topLevelOf(owner) : nullptr;
  QWidget *parent = top != nullptr ? top->widget.data() : nullptr;
  finishWindowSystemStart();
  QMessageBox box(parent);
  box.setWindowTitle(QString::fromLatin1(caption != nullptr ? caption : ""));
  box.setText(QString::fromLatin1(text != nullptr ? text : ""));
  if ((type & MB_ICONQUESTION) != 0)
    box.setIcon(QMessageBox::Question);
  else if ((type & MB_ICONINFORMATION) != 0)
    box.setIcon(QMessageBox::Information);
  // The low four bits are compared as one number; any value but MB_OKCANCEL gives OK alone.
  if ((type & 0xF) == MB_OKCANCEL) {
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
  }
  // While runModal holds modalDepth above zero, KeyCapture queues no keys, so they reach the box
  // directly.
  const int answer = runModal([&box] { return box.exec(); });
  // The box's owner takes the activation back when the box closes.
  if (parent != nullptr)
    parent->activateWindow();
  // Escape in an OK-only box answers Ok, hence IDOK.
  return answer == QMessageBox::Cancel ? IDCANCEL : IDOK;
}
