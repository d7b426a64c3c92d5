// The window system connects to the display at the program's first wait, not when it is
// started: what the program does before (its classes, icon, brushes, menus and texts) needs
// no display, and what it made then still holds once the window system is there. A program
// of its own, since the connection is made once a process.
#include "platform/window/window.h"
#include "platform/window/window_probes.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace {

std::int64_t nowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void startOffscreenWindowSystem() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "start_test";
  static char *argv[] = {name, nullptr};
  startWindowSystem(argc, argv);
}

TEST(WindowSystemStart, WhatComesBeforeTheFirstWaitNeedsNoDisplay) {
  startOffscreenWindowSystem();

  HINSTANCE instance = openModule(&programResources);
  WNDCLASS c;
  c.lpfnWndProc = DefWindowProc;
  c.hInstance = instance;
  c.hIcon = LoadIcon(instance, "aurel");
  c.hCursor = LoadCursor(nullptr, IDC_ARROW);
  c.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  c.lpszMenuName = "AurelMenu";
  c.lpszClassName = "StartWClass";
  ASSERT_TRUE(RegisterClass(&c));
  ASSERT_NE(c.hIcon, nullptr);
  ASSERT_NE(LoadAccelerators(instance, "Accelerators"), nullptr);
  char text[60] = {};
  EXPECT_GT(LoadString(instance, idsTitle, text, 60), 0);
  EXPECT_EQ(QCoreApplication::instance(), nullptr) << "connected before the first wait";

  serveWindowSystemUntil(nowUs() + 10'000);
  ASSERT_NE(QCoreApplication::instance(), nullptr) << "the first wait did not connect";

  HWND window = CreateWindow("StartWClass", text, WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                             nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  const QWidget *top = nullptr;
  for (const QWidget *widget : QApplication::topLevelWidgets())
    if (widget->windowTitle() == QString::fromLatin1(text))
      top = widget;
  ASSERT_NE(top, nullptr);
  EXPECT_FALSE(top->windowIcon().availableSizes().isEmpty()) << "the icon lost its pictures";
  DestroyWindow(window);
  stopWindowSystem();
}

// The program loads what can wait (its SoundFont) once its window is on the screen.
TEST(WindowSystemStart, TheFirstShownCallComesOnceAtTheFirstIdleLoopAfterAPainting) {
  startOffscreenWindowSystem();
  // The timers below need the window system there.
  finishWindowSystemStart();
  static int calls = 0;
  whenFirstShown([] { ++calls; });
  MSG message;
  auto loopUntilQuit = [&message] {
    QTimer::singleShot(20, [] { PostQuitMessage(0); });
    while (GetMessage(&message, nullptr, 0, 0))
      DispatchMessage(&message);
  };
  loopUntilQuit();
  EXPECT_EQ(calls, 0) << "called with no window on the screen";

  WNDCLASS c;
  c.lpfnWndProc = DefWindowProc;
  c.lpszClassName = "ShownWClass";
  ASSERT_TRUE(RegisterClass(&c));
  HWND window = CreateWindow("ShownWClass", "Shown", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                             nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  loopUntilQuit();
  EXPECT_EQ(calls, 1);
  loopUntilQuit();
  EXPECT_EQ(calls, 1) << "called more than once";
  DestroyWindow(window);
  stopWindowSystem();
}

} // namespace
