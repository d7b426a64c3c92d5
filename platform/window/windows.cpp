// Window classes, windows and controls over Qt widgets.
#include "platform/window/window_internal.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <memory>

namespace windowlayer {

std::vector<WindowRecord *> &liveWindows() {
  static std::vector<WindowRecord *> windows;
  return windows;
}

WindowRecord *windowOf(QObject *object) {
  for (QObject *o = object; o != nullptr; o = o->parent())
    if (auto *widget = dynamic_cast<WindowWidget *>(o))
      return widget->record;
  return nullptr;
}

bool isLive(const WindowRecord *w) {
  const auto &windows = liveWindows();
  return w != nullptr && std::find(windows.begin(), windows.end(), w) != windows.end();
}

WindowRecord *topLevelOf(WindowRecord *w) {
  while (w != nullptr && w->parent != nullptr)
    w = w->parent;
  return w;
}

void sendSize(WindowRecord *w) {
  w->sizePending = false;
  const QSize size = w->client->size();
  SendMessage(w, WM_SIZE, 0,
              MAKELONG(static_cast<std::uint16_t>(size.width()),
                       static_cast<std::uint16_t>(size.height())));
}

void sendPendingSizes() {
  for (std::size_t i = 0; i < liveWindows().size(); ++i)
    if (liveWindows()[i]->sizePending)
      sendSize(liveWindows()[i]);
}

FrameWidget *frameOf(WindowRecord *w) {
  return w != nullptr && w->kind == WindowRecord::frame
             ? static_cast<FrameWidget *>(w->widget.data())
             : nullptr;
}

} // namespace windowlayer

using namespace windowlayer;

namespace {

std::vector<std::unique_ptr<WindowClassRecord>> &classes() {
  static std::vector<std::unique_ptr<WindowClassRecord>> records;
  return records;
}

const WindowClassRecord *findClass(const char *name) {
  for (const auto &record : classes())
    if (record->name == name)
      return record.get();
  return nullptr;
}

QColor brushColour(HBRUSH brush) {
  const unsigned rgb = brush != nullptr ? brush->rgb : 0xFFFFFFu;
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF));
}

int clampSize(int size) {
  return size < 0 ? 0 : size;
}

// Push buttons show their mnemonic but take no Alt shortcut: in a main window the letters
// belong to the menu bar.
void setButtonText(QAbstractButton *button, const char *text) {
  button->setText(QString::fromLatin1(text));
  button->setShortcut(QKeySequence());
}

void forget(WindowRecord *w) {
  auto &windows = liveWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), w), windows.end());
}

// Sends WM_DESTROY to the window, then to its children, collecting them all.
void sendDestroy(WindowRecord *w, std::vector<WindowRecord *> &doomed) {
  SendMessage(w, WM_DESTROY, 0, 0);
  doomed.push_back(w);
  std::vector<WindowRecord *> children;
  for (WindowRecord *child : liveWindows())
    if (child->parent == w)
      children.push_back(child);
  for (WindowRecord *child : children)
    sendDestroy(child, doomed);
}

} // namespace

FrameWidget::FrameWidget(WindowRecord *w) {
  record = w;
  setAttribute(Qt::WA_DeleteOnClose, false);
  // The menu bar and the client area cover the frame.
  setAttribute(Qt::WA_NoSystemBackground);
}

// Every way of closing a window (the title bar, the window manager's menu, Alt+F4) comes
// here; the window's procedure decides, from the message loop. A disabled window takes no
// input, closing included.
void FrameWidget::closeEvent(QCloseEvent *event) {
  event->ignore();
  if (isEnabled())
    postMessage(record, WM_CLOSE, 0, 0);
}

bool FrameWidget::event(QEvent *event) {
  if (event->type() == QEvent::UpdateRequest && holdsFrame(record)) {
    updateHeld = true;
    return true;
  }
  return QWidget::event(event);
}

bool FrameWidget::eventFilter(QObject *watched, QEvent *event) {
  // Qt repaints a resized window and puts it on screen while handling the resize, which
  // would show the buttons as they were drawn before the WM_SIZE moved them. As for an
  // unmapped window, it then keeps what waits to be painted, until the loop releases it.
  if (event->type() == QEvent::Resize && watched == windowHandle() && loopTakesDrawings()) {
    resizeHeld = true;
    setAttribute(Qt::WA_Mapped, false);
    return false;
  }
  if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed() &&
      holdsFrame(record)) {
    exposeHeld = true;
    return true;
  }
  return false;
}

ClientWidget::ClientWidget(WindowRecord *w, QWidget *parent) : QWidget(parent) {
  record = w;
  // The client area itself is not a stop of Tab: it has nothing to say, and Tab goes round
  // the window's controls alone.
  setFocusPolicy(Qt::NoFocus);
  // The background is filled by the paint event, around the owner-drawn buttons, which
  // cover their own areas, in the class's brush rather than from a palette of the widget's
  // own: the style keeps pictures of the controls it draws under names made from their
  // palette, and a palette made for each window would name them anew each time one opens,
  // names that Qt 6.4 keeps for the rest of the run.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientWidget::resizeEvent(QResizeEvent *) {
  owePaint(record);
  if (waitDepth > 0 || modalDepth > 0)
    record->sizePending = true;
  else
    sendSize(record);
}

// The background is filled around the owner-drawn buttons; over it Qt shows what the
// procedure painted last, from the message loop (WM_PAINT).
void ClientWidget::paintEvent(QPaintEvent *event) {
  windowPainted = true;
  QRegion background = event->region();
  for (WindowRecord *w : liveWindows())
    if (w->parent == record && w->kind == WindowRecord::ownerDrawButton && w->widget != nullptr &&
        w->widget->isVisible())
      background -= w->widget->geometry();
  QPainter painter(this);
  fillOpaque(painter, background, size(), brushColour(record->windowClass->data.hbrBackground));
  showPainting(record, painter);
}

PushButtonWidget::PushButtonWidget(WindowRecord *w, QWidget *parent) : QPushButton(parent) {
  record = w;
  // Tab visits the enabled buttons, so a screen reader tells which are.
  setFocusPolicy(Qt::StrongFocus);
  setAutoDefault(false);
  connect(this, &QPushButton::clicked,
          [w] { postMessage(w->parent, WM_COMMAND, static_cast<WPARAM>(w->id), 0); });
}

// Enter presses the focused button, as Space does.
void PushButtonWidget::keyPressEvent(QKeyEvent *event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::NoModifier)
    click();
  else
    QPushButton::keyPressEvent(event);
}

StaticWidget::StaticWidget(WindowRecord *w, QWidget *parent) : QLabel(parent) {
  record = w;
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
}

void StaticWidget::keepClear() {
  if (clearance == 0)
    return;
  const int room = width() - fontMetrics().horizontalAdvance(text());
  setIndent(std::clamp(room, 0, clearance));
}

bool RegisterClass(const WNDCLASS *windowClass) {
  if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr ||
      windowClass->lpszClassName == nullptr || findClass(windowClass->lpszClassName) != nullptr)
    return false;
  classes().push_back(std::make_unique<WindowClassRecord>(
      WindowClassRecord{windowClass->lpszClassName, *windowClass}));
  return true;
}

HWND CreateWindow(const char *className, const char *windowName, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU menu, HINSTANCE, const void *) {
  const WindowClassRecord *record = className != nullptr ? findClass(className) : nullptr;
  if (record == nullptr || parent != nullptr)
    return nullptr;
  finishWindowSystemStart();
  auto *w = new WindowRecord;
  w->kind = WindowRecord::frame;
  w->style = style;
  w->windowClass = record;
  w->wordCount = std::min(record->data.cbWndExtra / 4, 4);
  w->menu = menu != nullptr ? menu
                            : (record->data.lpszMenuName != nullptr
                                   ? LoadMenu(record->data.hInstance, record->data.lpszMenuName)
                                   : nullptr);
  auto *frame = new FrameWidget(w);
  w->widget = frame;
  Qt::WindowFlags flags = Qt::Window;
  if ((style & WS_POPUP) != 0)
    flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
            Qt::WindowCloseButtonHint;
  frame->setWindowFlags(flags);
  frame->setWindowTitle(QString::fromLatin1(windowName != nullptr ? windowName : ""));
  if (record->data.hIcon != nullptr)
    frame->setWindowIcon(iconOf(record->data.hIcon));
  auto *layout = new QVBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  w->client = new ClientWidget(w, frame);
  layout->addWidget(w->client);
  liveWindows().push_back(w);
  if (w->menu != nullptr)
    buildMenuBar(w);
  // The size asked for includes the caption, which the window manager adds around us.
  frame->move(x, y);
  const QSize size(std::max(width, 1), std::max(height - GetSystemMetrics(SM_CYCAPTION), 1));
  if (keepsItsSize(style))
    frame->setFixedSize(size);
  else
    frame->resize(size);
  SendMessage(w, WM_CREATE, 0, 0);
  if ((style & WS_VISIBLE) != 0)
    ShowWindow(w, SW_SHOW);
  return w;
}

HWND CreateWindow(const char *className, const char *windowName, DWORD style, int x, int y,
                  int width, int height, HWND parent, int id, HINSTANCE, const void *) {
  if (className == nullptr || parent == nullptr || parent->client == nullptr)
    return nullptr;
  auto *w = new WindowRecord;
  w->parent = parent;
  w->id = id;
  QWidget *widget = nullptr;
  if (std::strcmp(className, "Button") == 0 && (style & 0xF) == BS_OWNERDRAW) {
    w->kind = WindowRecord::ownerDrawButton;
    widget = new OwnerDrawWidget(w, parent->client);
    w->drawing.owed = true;
  } else if (std::strcmp(className, "Button") == 0) {
    w->kind = WindowRecord::pushButton;
    auto *button = new PushButtonWidget(w, parent->client);
    setButtonText(button, windowName != nullptr ? windowName : "");
    widget = button;
  } else if (std::strcmp(className, "Static") == 0) {
    w->kind = WindowRecord::staticText;
    auto *label = new StaticWidget(w, parent->client);
    label->setText(QString::fromLatin1(windowName != nullptr ? windowName : ""));
    if ((style & SS_CENTER) != 0)
      label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    widget = label;
  } else {
    delete w;
    return nullptr;
  }
  w->widget = widget;
  widget->setGeometry(x, y, clampSize(width), clampSize(height));
  liveWindows().push_back(w);
  if ((style & WS_VISIBLE) != 0)
    widget->show();
  return w;
}

namespace {

// A top-level window that goes while it is active gives the activation back to the window it
// came from, so that the keys go on to a window of the program.
void returnActivation(WindowRecord *back, bool wasActive) {
  if (!wasActive || !isLive(back) || back->widget == nullptr || !back->widget->isVisible())
    return;
  back->widget->raise();
  back->widget->activateWindow();
}

bool isActiveTopLevel(const WindowRecord *window) {
  return isTopLevel(window) && window->widget != nullptr && window->widget->isActiveWindow();
}

} // namespace

bool DestroyWindow(HWND window) {
  if (!isLive(window))
    return false;
  const bool wasActive = isActiveTopLevel(window);
  WindowRecord *back = window->cameFrom;
  std::vector<WindowRecord *> doomed;
  sendDestroy(window, doomed);
  // Dead handles first, so that what the widgets do while they go reaches no procedure.
  for (WindowRecord *w : doomed)
    forget(w);
  if (QWidget *widget = window->widget) {
    widget->hide();
    delete widget;
  }
  if (isTopLevel(window) && window->menu != nullptr)
    DestroyMenu(window->menu);
  for (WindowRecord *w : doomed)
    delete w;
  returnActivation(back, wasActive);
  return true;
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE)
    DestroyWindow(window);
  return 0;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!isLive(window))
    return 0;
  if (isTopLevel(window))
    return window->windowClass->data.lpfnWndProc(window, message, wParam, lParam);
  if (message == WM_PAINT && window->kind == WindowRecord::ownerDrawButton)
    performPendingDraws(window);
  return 0;
}

bool ShowWindow(HWND window, int showCommand) {
  if (!isLive(window) || window->widget == nullptr)
    return false;
  QWidget *widget = window->widget;
  const bool wasVisible = widget->isVisible();
  if (showCommand == SW_HIDE) {
    const bool wasActive = isActiveTopLevel(window);
    widget->hide();
    returnActivation(window->cameFrom, wasActive);
    return wasVisible;
  }
  if (isTopLevel(window)) {
    if (!wasVisible)
      askForFrame(widget, window->style);
    if (WindowRecord *active = windowOf(QApplication::activeWindow());
        showCommand != SW_SHOWNA && active != nullptr && topLevelOf(active) != window)
      window->cameFrom = topLevelOf(active);
    widget->setAttribute(Qt::WA_ShowWithoutActivating, showCommand == SW_SHOWNA);
    if (showCommand == SW_SHOWNORMAL && widget->isMinimized())
      widget->showNormal();
    else
      widget->show();
    widget->windowHandle()->installEventFilter(widget);
    if (showCommand != SW_SHOWNA) {
      widget->raise();
      widget->activateWindow();
    }
    if (!wasVisible)
      owePaint(window);
    watchExposure(window);
  } else {
    widget->show();
    if (showCommand == SW_SHOWNA && window->kind == WindowRecord::ownerDrawButton)
      requestDraw(window);
  }
  return wasVisible;
}

void UpdateWindow(HWND window) {
  if (!isLive(window))
    return;
  // The owed drawings first, then the window. A button that is not on screen, hidden or in
  // a minimised window, keeps its drawing owed.
  for (std::size_t i = 0; i < liveWindows().size(); ++i) {
    WindowRecord *w = liveWindows()[i];
    if ((w == window || w->parent == window) && drawable(w))
      performPendingDraws(w);
  }
  // Everything of the window that waits to be painted, in one frame.
  if (WindowRecord *top = topLevelOf(window); isLive(top) && top->widget != nullptr) {
    QEvent update(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(top->widget, &update);
  }
}

void MoveWindow(HWND window, int x, int y, int width, int height, bool repaint) {
  if (!isLive(window) || window->widget == nullptr)
    return;
  QWidget *widget = window->widget;
  if (isTopLevel(window)) {
    const QRect frame = widget->frameGeometry();
    const QRect inner = widget->geometry();
    const int extraWidth = widget->isVisible() ? frame.width() - inner.width() : 0;
    const int extraHeight =
        widget->isVisible() ? frame.height() - inner.height() : GetSystemMetrics(SM_CYCAPTION);
    widget->move(x, y);
    const QSize size(std::max(width - extraWidth, 1), std::max(height - extraHeight, 1));
    if (keepsItsSize(window->style))
      widget->setFixedSize(size);
    else
      widget->resize(size);
  } else {
    widget->setGeometry(x, y, clampSize(width), clampSize(height));
  }
  if (repaint) {
    widget->update();
    if (window->kind == WindowRecord::ownerDrawButton)
      requestDraw(window);
  }
}

namespace {

// A screen reader reads a menu's entries as enabled while their action is, whatever the
// window: they follow the window, since the program greys no single entry.
void enableActions(const QList<QAction *> &actions, bool enable) {
  for (QAction *action : actions) {
    action->setEnabled(enable);
    if (const QMenu *menu = action->menu())
      enableActions(menu->actions(), enable);
  }
}

} // namespace

bool EnableWindow(HWND window, bool enable) {
  if (!isLive(window) || window->widget == nullptr)
    return false;
  const bool wasDisabled = !window->widget->isEnabled();
  // Disabling takes the focus from the window's controls; enabled again, the window gives it
  // back to the control that had it, so a screen reader finds the user where they were.
  FrameWidget *frame = frameOf(window);
  if (frame != nullptr && !enable && !wasDisabled && frame->focusWidget() != nullptr)
    frame->focusBefore = frame->focusWidget();
  window->widget->setEnabled(enable);
  // Qt passes a disabled widget on to its child windows, its dialogs and their message boxes
  // too; disabling a window leaves the windows it owns as they were.
  if (!enable)
    for (QWidget *owned : window->widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
      if (owned->isWindow() && !owned->testAttribute(Qt::WA_ForceDisabled))
        owned->setEnabled(true);
  if (frame != nullptr && enable && wasDisabled && frame->focusBefore != nullptr &&
      frame->focusWidget() == nullptr)
    frame->focusBefore->setFocus(Qt::OtherFocusReason);
  if (frame != nullptr && frame->menuBar != nullptr)
    enableActions(frame->menuBar->actions(), enable);
  return wasDisabled;
}

void SetWindowText(HWND window, const char *text) {
  if (!isLive(window) || window->widget == nullptr)
    return;
  const char *shown = text != nullptr ? text : "";
  switch (window->kind) {
  case WindowRecord::frame:
  case WindowRecord::dialog:
    window->widget->setWindowTitle(QString::fromLatin1(shown));
    break;
  case WindowRecord::pushButton:
  case WindowRecord::radioButton:
  case WindowRecord::checkBox:
    setButtonText(static_cast<QAbstractButton *>(window->widget.data()), shown);
    break;
  case WindowRecord::staticText: {
    auto *label = static_cast<QLabel *>(window->widget.data());
    label->setText(QString::fromLatin1(shown));
    static_cast<StaticWidget *>(label)->keepClear();
    // A status line is spoken each time it is set, also when the text stays the same (a
    // second wrong answer).
    if (window->statusLine && window->notice != nullptr)
      announce(window->notice, label->text());
    break;
  }
  case WindowRecord::groupBox:
    static_cast<QGroupBox *>(window->widget.data())->setTitle(QString::fromLatin1(shown));
    break;
  case WindowRecord::ownerDrawButton:
    window->widget->setAccessibleName(QString::fromLatin1(shown));
    break;
  case WindowRecord::scrollBar:
    window->widget->setAccessibleName(QString::fromLatin1(shown));
    break;
  case WindowRecord::iconControl:
    break;
  }
}

void SetWindowDescription(HWND window, const char *text) {
  if (!isLive(window) || window->widget == nullptr)
    return;
  const QString description = QString::fromLatin1(text != nullptr ? text : "");
  if (window->widget->accessibleDescription() != description)
    window->widget->setAccessibleDescription(description);
}

void MarkAsStatusLine(HWND window) {
  if (!isLive(window) || window->kind != WindowRecord::staticText)
    return;
  window->statusLine = true;
  window->notice = new NoticeWidget(window->widget);
  window->notice->setText(static_cast<QLabel *>(window->widget.data())->text());
  refreshAccessible(window->widget);
}

HWND SetFocus(HWND window) {
  HWND previous = windowOf(QApplication::focusWidget());
  if (isLive(window) && window->widget != nullptr) {
    QWidget *target = isTopLevel(window) ? window->client : window->widget.data();
    // The focus brings its window to the front, so the control that takes the keys is seen;
    // a disabled window takes no keys and stays behind the window that holds it so.
    if (!target->window()->isActiveWindow() && target->window()->isEnabled())
      target->window()->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
    // The buttons that the focus left and entered draw their frames now, and these are on
    // screen before the caller goes on: a playback may follow at once.
    if (waitDepth == 0 && modalDepth == 0)
      drawFocusFramesNow();
  }
  return previous;
}

void InvalidateRect(HWND window, const RECT *rect, bool) {
  if (!isLive(window) || window->widget == nullptr)
    return;
  // An owner-drawn button is drawn anew, and its drawing puts on screen what changed.
  if (window->kind == WindowRecord::ownerDrawButton) {
    requestDraw(window);
    return;
  }
  if (!isTopLevel(window)) {
    window->widget->update();
    return;
  }
  // The window owes a painting, which goes on screen where it differs from the last one
  // (EndPaint), and the owner-drawn buttons that the area covers are drawn anew: a parent
  // does not clip its children. Around them the client area shows what it showed.
  owePaint(window);
  const QRect area = rect != nullptr ? QRect(QPoint(rect->left, rect->top),
                                             QPoint(rect->right - 1, rect->bottom - 1))
                                     : window->client->rect();
  for (WindowRecord *w : liveWindows())
    if (w->parent == window && w->kind == WindowRecord::ownerDrawButton && w->widget != nullptr &&
        area.intersects(w->widget->geometry()))
      requestDraw(w);
}

LONG GetWindowLong(HWND window, int offset) {
  if (!isLive(window) || offset < 0 || offset % 4 != 0 || offset / 4 >= window->wordCount)
    return 0;
  return window->words[offset / 4];
}

LONG SetWindowLong(HWND window, int offset, LONG value) {
  if (!isLive(window) || offset < 0 || offset % 4 != 0 || offset / 4 >= window->wordCount)
    return 0;
  const LONG previous = window->words[offset / 4];
  window->words[offset / 4] = value;
  return previous;
}

bool BringWindowToTop(HWND window) {
  if (!isLive(window) || !isTopLevel(window) || window->widget == nullptr)
    return false;
  if (window->widget->isVisible()) {
    window->widget->raise();
    window->widget->activateWindow();
  }
  return true;
}
