// Drives modal dialogs from inside their own loop. Each step runs once a dialog is on screen,
// active and with a focused control, no message box is over it, and it has handled what the
// step before queued. Message boxes
// that come up are answered with Enter and remembered. A watchdog fails the test and ends
// every open box and dialog, so that a dialog that never closes cannot hang the suite.
#pragma once

#include "platform/window/window.h"
#include "platform/window/window_probes.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The widget with the focus in the open dialog, or the dialog itself.
inline QWidget *focusIn(HWND dialog) {
  QWidget *focus = QApplication::focusWidget();
  if (focus != nullptr && focus->window() == widgetOf(dialog))
    return focus;
  return widgetOf(dialog);
}

struct SeenBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon;
  QWidget *parent;
};

class DialogDriver {
public:
  using Step = std::function<void(HWND dialog)>;

  explicit DialogDriver(std::vector<Step> script, int watchdogMs = 20000)
      : steps(std::move(script)) {
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, [this] { tick(); });
    poll.start();
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [this] { expire(); });
    watchdog.start(watchdogMs);
  }

  ~DialogDriver() {
    poll.stop();
    watchdog.stop();
  }

  bool allStepsRan() const { return next == steps.size(); }
  std::vector<SeenBox> boxes;
  bool expired = false;

private:
  void tick() {
    if (busy)
      return;
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
      if (box->isVisible()) {
        boxes.push_back(SeenBox{box->windowTitle(), box->text(), box->icon(), box->parentWidget()});
        QTest::keyClick(box, Qt::Key_Return);
      }
      return;
    }
    HWND dialog = activeDialog();
    if (dialog == nullptr || next == steps.size() || pendingDialogMessages() > 0 ||
        widgetOf(dialog) == nullptr || !widgetOf(dialog)->isVisible() ||
        modal != widgetOf(dialog) || QApplication::activeWindow() != widgetOf(dialog) ||
        focusIn(dialog) == widgetOf(dialog))
      return;
    busy = true;
    steps[next++](dialog);
    busy = false;
  }

  void expire() {
    expired = true;
    ADD_FAILURE() << "a dialog was still open after the watchdog's time; step " << next << " of "
                  << steps.size();
    auto *ender = new QTimer;
    ender->setInterval(1);
    QObject::connect(ender, &QTimer::timeout, [ender] {
      if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
        box->done(QMessageBox::Ok);
        return;
      }
      if (HWND dialog = activeDialog()) {
        EndDialog(dialog, -2);
        return;
      }
      ender->stop();
      ender->deleteLater();
    });
    ender->start();
  }

  std::vector<Step> steps;
  std::size_t next = 0;
  bool busy = false;
  QTimer poll;
  QTimer watchdog;
};

// Presses a key where the user's key would go: the dialog's focused control.
inline void press(HWND dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(focusIn(dialog), key, modifiers);
}

inline void clickItem(HWND dialog, int id) {
  QWidget *item = widgetOf(GetDlgItem(dialog, id));
  ASSERT_NE(item, nullptr) << id;
  QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
}

// The id of the control that has the focus in the dialog, 0 when none has.
inline int focusedId(HWND dialog) {
  HWND focus = windowOfWidget(QApplication::focusWidget());
  return focus != nullptr && focus != dialog ? GetWindowWord(focus, GWW_ID) : 0;
}

// A dialog procedure that takes the template's first focus and ends at the first command:
// for tests that look at a dialog as it is made.
inline bool endAtOnce(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG)
    return true;
  if (message == WM_COMMAND)
    EndDialog(dialog, 0);
  return message == WM_COMMAND;
}
