// The message queue over Qt's event loop. Key presses, button clicks, menu choices and
// close requests are queued in the order they happened, so the program's loop takes them one
// at a time, in order, each handled to its end; owner-drawn buttons are drawn when the queue is
// empty.
#include "platform/window/window_internal.h"

#include "platform/clock/real_clock.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace windowlayer {

int waitDepth = 0;
int modalDepth = 0;
bool windowPainted = false;

namespace {

constexpr int queueSize = 256;
MSG queue[queueSize];
int queueHead = 0;
int queueCount = 0;
bool quitPosted = false;
int quitCode = 0;
bool redelivering = false;
void (*firstShownCall)() = nullptr;

bool takeQueued(MSG *message) {
  if (queueCount == 0)
    return false;
  *message = queue[queueHead];
  queueHead = (queueHead + 1) % queueSize;
  --queueCount;
  return true;
}

void enqueue(const MSG &message) {
  if (queueCount == queueSize)
    return;
  queue[(queueHead + queueCount) % queueSize] = message;
  ++queueCount;
}

constexpr LPARAM repeatFlag = LPARAM{1} << 30;

// Whether Qt's events are being handled for the program's own message loop, which takes
// the owed drawings next: only then are frames held back for them. A modal loop of a
// procedure, for one, does not draw them.
int loopPumping = 0;

void pumpEvents(QEventLoop::ProcessEventsFlags flags) {
  finishWindowSystemStart();
  ++loopPumping;
  QCoreApplication::processEvents(flags);
  --loopPumping;
}

} // namespace

bool takeMessageBeside(const WindowRecord *held, MSG *message) {
  for (int i = 0; i < queueCount; ++i) {
    const MSG &queued = queue[(queueHead + i) % queueSize];
    if (!isLive(queued.hwnd) || topLevelOf(queued.hwnd) == held)
      continue;
    *message = queued;
    for (int j = i; j + 1 < queueCount; ++j)
      queue[(queueHead + j) % queueSize] = queue[(queueHead + j + 1) % queueSize];
    --queueCount;
    return true;
  }
  return takeOwedWindowPaint(message, held);
}

namespace {

bool takeNext(MSG *message) {
  sendPendingSizes();
  if (takeQueued(message))
    return true;
  if (quitPosted) {
    quitPosted = false;
    *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0};
    return true;
  }
  return takeOwedDrawing(message) || takeOwedWindowPaint(message);
}

// The character a key press types, Ctrl+letter giving the control codes 1 to 26.
int typedCharacter(const QKeyEvent *event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  if ((mods & Qt::ControlModifier) != 0 && (mods & Qt::AltModifier) == 0 &&
      event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
    return event->key() - Qt::Key_A + 1;
  if ((mods & (Qt::ControlModifier | Qt::AltModifier)) != 0)
    return 0;
  const QString text = event->text();
  if (text.size() != 1 || text[0].unicode() > 0xFF || text[0].unicode() == 0)
    return 0;
  return text[0].unicode();
}

class KeyCapture final : public QObject {
public:
  explicit KeyCapture(QObject *owner) : QObject(owner) {}

protected:
  bool eventFilter(QObject *object, QEvent *event) override {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || redelivering ||
        modalDepth > 0 || !object->isWidgetType())
      return false;
    auto *widget = static_cast<QWidget *>(object);
    WindowRecord *w = windowOf(widget);
    // Open menus, message boxes and dialogs keep their own keys, as does the menu bar: only
    // a widget whose own window is a frame gives them to the program.
    QWidget *top = widget->window();
    if (w == nullptr || frameOf(windowOf(top)) != top ||
        qobject_cast<QMenuBar *>(widget) != nullptr)
      return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int character = type == QEvent::KeyPress ? typedCharacter(key) : 0;
    // A window's painted text moves its caret itself; what it types goes to the accelerators.
    if (qobject_cast<QPlainTextEdit *>(widget) != nullptr &&
        (character == 0 || character == '\t' || type == QEvent::KeyRelease))
      return false;
    const UINT message = type == QEvent::KeyRelease ? WM_KEYUP
                         : character != 0           ? WM_CHAR
                                                    : WM_KEYDOWN;
    const WPARAM wParam = static_cast<WPARAM>(character != 0 ? character : key->key());
    const LPARAM repeat = MAKELONG(static_cast<std::uint16_t>(key->count()), 0) |
                          (key->isAutoRepeat() ? repeatFlag : 0);
    enqueue(MSG{w, message, wParam, repeat, static_cast<std::uint32_t>(key->key()),
                static_cast<std::uint32_t>(key->modifiers().toInt())});
    return true;
  }
};

} // namespace

void postMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  enqueue(MSG{window, message, wParam, lParam, 0, 0});
}

void installKeyCapture() {
  // Owned by the application, so that it goes with it rather than after it.
  QApplication::instance()->installEventFilter(new KeyCapture(QApplication::instance()));
}

bool loopTakesDrawings() {
  return loopPumping > 0 && waitDepth == 0 && modalDepth == 0;
}

int runModal(const std::function<int()> &loop) {
  ++modalDepth;
  // A frame held back for the drawings owed to the program's loop would wait until the end
  // of this one: a menu that closed as it opened a dialog would stay on the screen under it.
  releaseHeldFrames();
  scheduleModalDraws();
  const int result = loop();
  --modalDepth;
  return result;
}

} // namespace windowlayer

using namespace windowlayer;

void whenFirstShown(void (*call)()) {
  firstShownCall = call;
}

bool GetMessage(MSG *message, HWND, UINT, UINT) {
  for (;;) {
    pumpEvents(QEventLoop::AllEvents);
    if (takeNext(message))
      return message->message != WM_QUIT;
    if (firstShownCall != nullptr && windowPainted)
      std::exchange(firstShownCall, nullptr)();
    pumpEvents(QEventLoop::WaitForMoreEvents);
  }
}

bool PeekMessage(MSG *message) {
  pumpEvents(QEventLoop::AllEvents);
  if (!takeNext(message))
    return false;
  return true;
}

int TranslateAccelerator(HWND window, HACCEL table, MSG *message) {
  // A disabled window takes no commands from the keyboard, as it reads to a screen reader.
  if (!isLive(window) || table == nullptr || message->message != WM_CHAR ||
      window->widget == nullptr || !window->widget->isEnabled())
    return 0;
  for (int i = 0; i < table->data->entryCount; ++i) {
    const AcceleratorEntry &entry = table->data->entries[i];
    if (static_cast<WPARAM>(static_cast<unsigned char>(entry.character)) == message->wParam) {
      SendMessage(window, WM_COMMAND, static_cast<WPARAM>(entry.command), MAKELONG(0, 1));
      return 1;
    }
  }
  return 0;
}

bool TranslateMessage(const MSG *) {
  return false;
}

LRESULT DispatchMessage(const MSG *message) {
  if (!isLive(message->hwnd))
    return 0;
  const UINT type = message->message;
  if (type == WM_CHAR || type == WM_KEYDOWN || type == WM_KEYUP) {
    QWidget *receiver = message->hwnd->widget;
    if (receiver == nullptr)
      return 0;
    const QString text =
        type == WM_CHAR ? QString(QChar(static_cast<char16_t>(message->wParam))) : QString();
    QKeyEvent key(type == WM_KEYUP ? QEvent::KeyRelease : QEvent::KeyPress,
                  static_cast<int>(message->key),
                  Qt::KeyboardModifiers::fromInt(static_cast<int>(message->modifiers)), text,
                  (message->lParam & repeatFlag) != 0, LOWORD(message->lParam));
    redelivering = true;
    QCoreApplication::sendEvent(receiver, &key);
    redelivering = false;
    return 0;
  }
  return SendMessage(message->hwnd, type, message->wParam, message->lParam);
}

void PostQuitMessage(int exitCode) {
  quitPosted = true;
  quitCode = exitCode;
}

void serveWindowSystemUntil(std::int64_t deadlineUs) {
  ++waitDepth;
  // A wait before the first window (at start-up) makes the window system meanwhile.
  finishWindowSystemStart();
  // What was drawn before the wait is on the screen before the wait goes on.
  presentDrawingsNow();
  // Owned by the application, so that it goes with it rather than after it. A wait inside
  // this one sets it for itself; each round here sets it again.
  static QPointer<QTimer> wakeUp;
  if (wakeUp == nullptr) {
    wakeUp = new QTimer(QCoreApplication::instance());
    wakeUp->setSingleShot(true);
    wakeUp->setTimerType(Qt::PreciseTimer);
  }
  for (;;) {
    const std::int64_t remainingUs = deadlineUs - steadyNowUs();
    if (remainingUs < 1000)
      break;
    wakeUp->start(static_cast<int>(remainingUs / 1000));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
  }
  wakeUp->stop();
  --waitDepth;
  // Input that arrived meanwhile was read and held back; the event dispatcher only looks at
  // it again when woken, which would otherwise wait for the next event from the display.
  QCoreApplication::eventDispatcher()->wakeUp();
}
