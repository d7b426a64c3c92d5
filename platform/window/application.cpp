// The window system's start and end over Qt, with the system font, and the end of the
// program when the display goes away.
#include "platform/window/desktop_scale.h"
#include "platform/window/window_internal.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QtGui/qguiapplication_platform.h>

#include <fontconfig/fontconfig.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace windowlayer;

namespace {

// Made at start and deleted only by stopWindowSystem, never by the exit handlers: a library
// that ends the process while events are being handled finds it still there.
QApplication *application = nullptr;
QtMessageHandler qtMessageHandler = nullptr;
std::thread fontConfigurationReader;
int *windowSystemArgc = nullptr;
char **windowSystemArgv = nullptr;

const char *const systemFontFamily = "DejaVu Sans";

DesktopScaleSettings desktopScaleSettings;
double fontScale = 1;

std::optional<std::string> environmentValue(const char *name) {
  const char *value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// The desktop's scale for the screen the windows open on, said once when a setting is not
// one.
void measureDesktopScale() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  std::string complaints;
  fontScale = desktopScaleOf(
      desktopScaleSettings, static_cast<int>(QGuiApplication::screens().indexOf(screen)),
      screen != nullptr ? screen->name().toStdString() : std::string(), complaints);
  for (std::size_t start = 0; start < complaints.size();) {
    const std::size_t end = complaints.find('\n', start);
    std::fprintf(stderr, "aurelophon: %s\n", complaints.substr(start, end - start).c_str());
    start = end + 1;
  }
}

// The style's measures at the desktop's scale: the style sizes its radio circles, check
// boxes, arrows and margins from the screen's resolution, which the scale does not change
// when it is given as a factor, so they would stay at their 96-dpi size beside large text.
class ScaledStyle final : public QProxyStyle {
public:
  explicit ScaledStyle(double by) : scale(by) {}
  int pixelMetric(PixelMetric metric, const QStyleOption *option,
                  const QWidget *widget) const override {
    const int size = QProxyStyle::pixelMetric(metric, option, widget);
    return size > 0 ? static_cast<int>(size * scale + 0.5) : size;
  }

private:
  double scale;
};

// What the message handler reads of the start: Qt may call it from any of its threads.
std::atomic<bool> applicationMade{false};
std::atomic<xcb_connection_t *> xConnection{nullptr};

bool displayConnectionBroken() {
  xcb_connection_t *connection = xConnection.load();
  return connection != nullptr && xcb_connection_has_error(connection) != 0;
}

void endWithMessage(const char *message, const char *detail) {
  std::fflush(stdout);
  std::fprintf(stderr, "aurelophon: %s%s\n", message, detail);
  std::fflush(stderr);
  std::_Exit(1);
}

bool displayAnswers() {
  xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

// Whether Qt starts on the X server: QT_QPA_PLATFORM unset, or naming xcb alone.
bool startsOnX() {
  const char *platform = std::getenv("QT_QPA_PLATFORM");
  return platform == nullptr || *platform == '\0' || std::strcmp(platform, "xcb") == 0;
}

// The display platform named by QT_QPA_PLATFORM, its control characters shown as '?' so that
// they cannot break the message's line.
std::string platformName() {
  std::string name = std::getenv("QT_QPA_PLATFORM");
  for (char &c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      c = '?';
  return name;
}

// What Qt says while the application is being made, kept until it is made: when no display
// can be opened, the one line that says so is all that is printed.
struct HeldMessage {
  QtMsgType type;
  QString category;
  QString text;
};
std::mutex heldMutex; // startingApplication and heldMessages
bool startingApplication = false;
std::vector<HeldMessage> heldMessages;

void releaseHeldMessages() {
  std::vector<HeldMessage> held;
  {
    std::lock_guard lock(heldMutex);
    startingApplication = false;
    held.swap(heldMessages);
  }
  for (const HeldMessage &message : held) {
    const QByteArray category = message.category.toUtf8();
    qtMessageHandler(message.type, QMessageLogContext(nullptr, 0, nullptr, category.constData()),
                     message.text);
  }
}

// When the X server goes away, Qt warns and then ends the process from inside the event
// loop, wherever the program is (idle, in a playback or a wait), and the exit handlers would
// run under the handling of an event. The program ends here first, with one line. So it does
// when there is no display to start on, where Qt would abort after advice to reinstall.
void handleQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) {
  if (type != QtDebugMsg && type != QtInfoMsg && displayConnectionBroken())
    endWithMessage("the connection to the display was lost", "");
  if (type == QtFatalMsg && !applicationMade.load()) {
    if (!startsOnX())
      endWithMessage("there is no display to open the window on: QT_QPA_PLATFORM=",
                     (platformName() + " cannot be opened").c_str());
    const char *display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
      endWithMessage("there is no display to open the window on: DISPLAY is not set", "");
    if (!displayAnswers())
      endWithMessage("there is no display to open the window on: nothing answers at DISPLAY=",
                     display);
  }
  bool starting = false;
  {
    std::lock_guard lock(heldMutex);
    starting = startingApplication;
    if (starting && type != QtFatalMsg) {
      heldMessages.push_back(HeldMessage{type, QString::fromUtf8(context.category), text});
      return;
    }
  }
  // An end that is not for want of a display: what Qt said before it tells why.
  if (starting)
    releaseHeldMessages();
  qtMessageHandler(type, context, text);
}

} // namespace

void startWindowSystem(int &argc, char **argv) {
  // Device pixels throughout: the notation is drawn pixel for pixel, and the font follows
  // the screen's resolution and the desktop's scale, which Qt is not to apply itself.
  desktopScaleSettings = {environmentValue("QT_SCALE_FACTOR"),
                          environmentValue("QT_SCREEN_SCALE_FACTORS"),
                          environmentValue("GDK_SCALE")};
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  unsetenv("QT_SCALE_FACTOR");
  unsetenv("QT_SCREEN_SCALE_FACTORS");
  qtMessageHandler = qInstallMessageHandler(handleQtMessage);
  // The menu bar stays in the window, where the layout counts on it, and is never handed to
  // a desktop's global menu (which would also reach for the session bus at start).
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  windowSystemArgc = &argc;
  windowSystemArgv = argv;
  // The font configuration (the system's configuration files, read once a run) is read
  // beside the program's start and the connection to the display, until the first window
  // needs it.
  fontConfigurationReader = std::thread([] { FcInit(); });
}

void finishWindowSystemStart() {
  if (application != nullptr)
    return;
  // Made here rather than at start: the program's first wait (the settling pause of its MIDI
  // probe) comes before its first window, and the connection to the display is made in it
  // instead of ahead of it.
  {
    std::lock_guard lock(heldMutex);
    startingApplication = true;
  }
  // Another platform than X may read the font configuration as it starts: it is then read
  // first, not beside it.
  if (!startsOnX())
    fontConfigurationReader.join();
  application = new QApplication(*windowSystemArgc, windowSystemArgv);
  if (auto *x11 = application->nativeInterface<QNativeInterface::QX11Application>())
    xConnection.store(x11->connection());
  applicationMade.store(true);
  releaseHeldMessages();
  QApplication::setApplicationName(QStringLiteral("AURELOPHON"));
  QApplication::setDesktopFileName(QStringLiteral("io.github.aurelophon.Aurelophon"));
  measureDesktopScale();
  if (fontScale != 1)
    QApplication::setStyle(new ScaledStyle(fontScale));
  QApplication::setFont(scaledFont(systemFontFamily, 9));
  installKeyCapture();
  installAccessibleFactory();
  // The brush of the window colour, handed out before there was a palette to read it from.
  GetSysColorBrush(COLOR_WINDOW);
  if (fontConfigurationReader.joinable())
    fontConfigurationReader.join();
  // Without it every text still shows, in whatever font the system has, or as empty boxes.
  if (!QFontDatabase::families().contains(QString::fromLatin1(systemFontFamily)))
    std::fprintf(stderr,
                 "aurelophon: the font %s is missing; it comes with the package "
                 "fonts-dejavu-core\n",
                 systemFontFamily);
  // What the first window's menu bar takes from the window system the first time: the
  // system font's face, and the style's icon for a menu bar too narrow for its menus (which
  // has Qt load its image plugins).
  QFontMetrics(QApplication::font()).height();
  QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
}

namespace windowlayer {

QFont scaledFont(const char *family, int pointSize) {
  QFont font(QString::fromLatin1(family));
  font.setPointSizeF(pointSize * fontScale);
  return font;
}

double fontDotsPerInch() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  return (screen != nullptr ? screen->logicalDotsPerInchY() : 96.0) * fontScale;
}

} // namespace windowlayer

void stopWindowSystem() {
  if (fontConfigurationReader.joinable())
    fontConfigurationReader.join();
  while (!liveWindows().empty())
    DestroyWindow(liveWindows().back());
  qInstallMessageHandler(qtMessageHandler);
  applicationMade.store(false);
  xConnection.store(nullptr);
  delete application;
  application = nullptr;
}
