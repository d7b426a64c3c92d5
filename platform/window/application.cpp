// The window system's start and end over Qt, with the system font.
#include "platform/window/window_internal.h"

#include <QApplication>
#include <QFont>

#include <cstdlib>
#include <memory>

using namespace windowlayer;

namespace {

std::unique_ptr<QApplication> application;

QFont systemFont() {
  return QFont(QStringLiteral("DejaVu Sans"), 9);
}

} // namespace

void startWindowSystem(int &argc, char **argv) {
  // Device pixels throughout: the notation is drawn pixel for pixel, and the font follows
  // the screen's resolution.
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  unsetenv("QT_SCALE_FACTOR");
  unsetenv("QT_SCREEN_SCALE_FACTORS");
  application = std::make_unique<QApplication>(argc, argv);
  QApplication::setApplicationName(QStringLiteral("AURELOPHON"));
  QApplication::setDesktopFileName(QStringLiteral("io.github.aurelophon.Aurelophon"));
  QApplication::setFont(systemFont());
  installKeyCapture();
  installAccessibleFactory();
}

void stopWindowSystem() {
  while (!liveWindows().empty())
    DestroyWindow(liveWindows().back());
  application.reset();
}
