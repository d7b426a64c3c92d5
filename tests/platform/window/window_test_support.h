// Helpers of the window tests: running the message loop dry and answering message boxes.
#pragma once

#include "platform/window/window.h"
#include "platform/window/window_probes.h"
#include "resources/program_resources.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

// The program's module: the window tests load its menus, accelerators, icon and texts.
inline HINSTANCE testInstance() {
  return openModule(&programResources);
}

// Runs the program's loop body until no message is queued or owed; gives false when it met
// WM_QUIT (whose exit code lands in exitCode).
inline bool pumpMessages(HWND mainWindow = nullptr, HACCEL table = nullptr,
                         int *exitCode = nullptr) {
  MSG message;
  while (PeekMessage(&message)) {
    if (message.message == WM_QUIT) {
      if (exitCode != nullptr)
        *exitCode = static_cast<int>(message.wParam);
      return false;
    }
    if (TranslateAccelerator(mainWindow, table, &message) == 0) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
  }
  return true;
}

// Presses key in the next modal box once it is on screen; its caption and text, when asked
// for, land in shown.
struct ShownBox {
  QString caption;
  QString text;
};
inline void answerNextMessageBox(Qt::Key key, ShownBox *shown = nullptr) {
  auto *poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, key, shown] {
    QWidget *box = QApplication::activeModalWidget();
    if (box == nullptr)
      return;
    poll->stop();
    poll->deleteLater();
    if (shown != nullptr) {
      shown->caption = box->windowTitle();
      if (auto *messageBox = qobject_cast<QMessageBox *>(box))
        shown->text = messageBox->text();
    }
    QTest::keyClick(box, key);
  });
  poll->start();
}

// The lines of the text that a top-level window offers for its painting, in order.
inline std::vector<std::string> offeredLines(HWND window) {
  std::vector<std::string> lines;
  QAccessibleInterface *client = QAccessible::queryAccessibleInterface(clientOf(window));
  for (int i = 0; client != nullptr && i < client->childCount(); ++i)
    if (QAccessibleTextInterface *text = client->child(i)->textInterface()) {
      const QString all = text->text(0, text->characterCount());
      for (const QString &line : all.split(QLatin1Char('\n')))
        lines.push_back(line.toStdString());
    }
  return lines;
}
