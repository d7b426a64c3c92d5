// Window classes, windows and controls over Qt widgets.
#include "platform/window/window_internal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <memory>

namespace windowlayer {

std::vector<Window *> &liveWindows() {
  static std::vector<Window *> windows;
  return windows;
}

Window *windowOf(QObject *object) {
  for (QObject *o = object; o != nullptr; o = o->parent())
    if (auto *widget = dynamic_cast<WindowWidget *>(o))
      return widget->record;
  return nullptr;
}

bool isLive(const Window *w) {
  const auto &windows = liveWindows();
  return w != nullptr && std::find(windows.begin(), windows.end(), w) != windows.end();
}

Window *topLevelOf(Window *w) {
  while (w != nullptr && w->parent != nullptr)
    w = w->parent;
  return w;
}

void sendSize(Window *w) {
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

void forget(Window *w) {
  auto &windows = liveWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), w), windows.end());
}

// Sends WM_DESTROY to the window, then to its children, collecting them all.
void sendDestroy(Window *w, std::vector<Window *> &doomed) {
  SendMessage(w, WM_DESTROY, 0, 0);
  doomed.push_back(w);
  std::vector<Window *> children;
  for (Window *child : liveWindows())
    if (child->parent == w)
      children.push_back(child);
  for (Window *child : children)
    sendDestroy(child, doomed);
}

} // namespace

FrameWidget::FrameWidget(Window *w) {
  record = w;
  setAttribute(Qt::WA_DeleteOnClose, false);
}

// Every way of closing a window (the title bar, the window manager's menu, Alt+F4) comes
// here; the window's procedure decides, from the message loop. A disabled window takes no
// input, closing included.
void FrameWidget::closeEvent(QCloseEvent *event) {
  event->ignore();
  if (isEnabled())
    postMessage(record, WM_CLOSE, 0, 0);
}

ClientWidget::ClientWidget(Window *w, QWidget *parent) : QWidget(parent) {
  record = w;
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, brushColour(w->windowClass->data.hbrBackground));
  setPalette(palette);
}

void ClientWidget::resizeEvent(QResizeEvent *) {
  if (waitDepth > 0 || modalDepth > 0)
    record->sizePending = true;
  else
    sendSize(record);
}

void ClientWidget::paintEvent(QPaintEvent *) {
  if (waitDepth == 0)
    SendMessage(record, WM_PAINT, 0, 0);
}

PushButtonWidget::PushButtonWidget(Window *w, QWidget *parent) : QPushButton(parent) {
  record = w;
  setFocusPolicy(Qt::ClickFocus);
  setAutoDefault(false);
  connect(this, &QPushButton::clicked,
          [w] { postMessage(w->parent, WM_COMMAND, static_cast<WPARAM>(w->id), 0); });
}

OwnerDrawWidget::OwnerDrawWidget(Window *w, QWidget *parent) : QAbstractButton(parent) {
  record = w;
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(this, &QAbstractButton::clicked,
          [w] { postMessage(w->parent, WM_COMMAND, static_cast<WPARAM>(w->id), 0); });
  connect(this, &QAbstractButton::pressed, [w] { drawItem(w, ODA_SELECT); });
  connect(this, &QAbstractButton::released, [w] { drawItem(w, ODA_SELECT); });
}

void OwnerDrawWidget::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (!record->pixels.empty()) {
    const QImage image(record->pixels.data(), record->pixelWidth, record->pixelHeight,
                       record->pixelWidth, QImage::Format_Grayscale8);
    painter.drawImage(0, 0, image);
  }
  record->presentPending = false;
}

void OwnerDrawWidget::resizeEvent(QResizeEvent *) {
  requestDraw(record);
}
void OwnerDrawWidget::focusInEvent(QFocusEvent *) {
  requestFocusDraw(record);
}
void OwnerDrawWidget::focusOutEvent(QFocusEvent *) {
  requestFocusDraw(record);
}

StaticWidget::StaticWidget(Window *w, QWidget *parent) : QLabel(parent) {
  record = w;
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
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
  auto *w = new Window;
  w->kind = Window::topLevel;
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
    frame->setWindowIcon(record->data.hIcon->icon);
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
  frame->resize(std::max(width, 1), std::max(height - GetSystemMetrics(SM_CYCAPTION), 1));
  SendMessage(w, WM_CREATE, 0, 0);
  if ((style & WS_VISIBLE) != 0)
    ShowWindow(w, SW_SHOW);
  return w;
}

HWND CreateWindow(const char *className, const char *windowName, DWORD style, int x, int y,
                  int width, int height, HWND parent, int id, HINSTANCE, const void *) {
  if (className == nullptr || parent == nullptr || parent->client == nullptr)
    return nullptr;
  auto *w = new Window;
  w->parent = parent;
  w->id = id;
  QWidget *widget = nullptr;
  if (std::strcmp(className, "Button") == 0 && (style & 0xF) == BS_OWNERDRAW) {
    w->kind = Window::ownerDrawButton;
    widget = new OwnerDrawWidget(w, parent->client);
    w->drawOwed = true;
  } else if (std::strcmp(className, "Button") == 0) {
    w->kind = Window::pushButton;
    auto *button = new PushButtonWidget(w, parent->client);
    setButtonText(button, windowName != nullptr ? windowName : "");
    widget = button;
  } else if (std::strcmp(className, "Static") == 0) {
    w->kind = Window::staticText;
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

bool DestroyWindow(HWND window) {
  if (!isLive(window))
    return false;
  std::vector<Window *> doomed;
  sendDestroy(window, doomed);
  // Dead handles first, so that what the widgets do while they go reaches no procedure.
  for (Window *w : doomed)
    forget(w);
  if (QWidget *widget = window->widget) {
    widget->hide();
    delete widget;
  }
  if (window->kind == Window::topLevel && window->menu != nullptr)
    DestroyMenu(window->menu);
  for (Window *w : doomed)
    delete w;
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
  if (window->kind == Window::topLevel)
    return window->windowClass->data.lpfnWndProc(window, message, wParam, lParam);
  if (message == WM_PAINT && window->kind == Window::ownerDrawButton)
    performPendingDraws(window);
  return 0;
}

bool ShowWindow(HWND window, int showCommand) {
  if (!isLive(window) || window->widget == nullptr)
    return false;
  QWidget *widget = window->widget;
  const bool wasVisible = widget->isVisible();
  if (showCommand == SW_HIDE) {
    widget->hide();
    return wasVisible;
  }
  if (window->kind == Window::topLevel) {
    widget->setAttribute(Qt::WA_ShowWithoutActivating, showCommand == SW_SHOWNA);
    if (showCommand == SW_SHOWNORMAL && widget->isMinimized())
      widget->showNormal();
    else
      widget->show();
    if (showCommand != SW_SHOWNA) {
      widget->raise();
      widget->activateWindow();
    }
  } else {
    widget->show();
    if (showCommand == SW_SHOWNA && window->kind == Window::ownerDrawButton)
      requestDraw(window);
  }
  return wasVisible;
}

void UpdateWindow(HWND window) {
  if (!isLive(window))
    return;
  if (window->widget != nullptr)
    window->widget->repaint();
  for (std::size_t i = 0; i < liveWindows().size(); ++i) {
    Window *w = liveWindows()[i];
    if (w->kind == Window::ownerDrawButton && (w == window || w->parent == window) &&
        w->widget != nullptr && w->widget->isVisible()) {
      performPendingDraws(w);
      w->widget->repaint();
    }
  }
}

void MoveWindow(HWND window, int x, int y, int width, int height, bool repaint) {
  if (!isLive(window) || window->widget == nullptr)
    return;
  QWidget *widget = window->widget;
  if (window->kind == Window::topLevel) {
    const QRect frame = widget->frameGeometry();
    const QRect inner = widget->geometry();
    const int extraWidth = widget->isVisible() ? frame.width() - inner.width() : 0;
    const int extraHeight =
        widget->isVisible() ? frame.height() - inner.height() : GetSystemMetrics(SM_CYCAPTION);
    widget->move(x, y);
    widget->resize(std::max(width - extraWidth, 1), std::max(height - extraHeight, 1));
  } else {
    widget->setGeometry(x, y, clampSize(width), clampSize(height));
  }
  if (repaint) {
    widget->update();
    if (window->kind == Window::ownerDrawButton)
      requestDraw(window);
  }
}

bool EnableWindow(HWND window, bool enable) {
  if (!isLive(window) || window->widget == nullptr)
    return false;
  const bool wasDisabled = !window->widget->isEnabled();
  window->widget->setEnabled(enable);
  return wasDisabled;
}

void SetWindowText(HWND window, const char *text) {
  if (!isLive(window) || window->widget == nullptr)
    return;
  const char *shown = text != nullptr ? text : "";
  switch (window->kind) {
  case Window::topLevel:
    window->widget->setWindowTitle(QString::fromLatin1(shown));
    break;
  case Window::pushButton:
  case Window::radioButton:
  case Window::checkBox:
    setButtonText(static_cast<QAbstractButton *>(window->widget.data()), shown);
    break;
  case Window::staticText:
    static_cast<QLabel *>(window->widget.data())->setText(QString::fromLatin1(shown));
    break;
  case Window::groupBox:
    static_cast<QGroupBox *>(window->widget.data())->setTitle(QString::fromLatin1(shown));
    break;
  case Window::ownerDrawButton:
  case Window::scrollBar:
  case Window::iconControl:
    break;
  }
}

HWND SetFocus(HWND window) {
  HWND previous = windowOf(QApplication::focusWidget());
  if (isLive(window) && window->widget != nullptr) {
    QWidget *target = window->kind == Window::topLevel ? window->client : window->widget.data();
    // The focus brings its window to the front, so the control that takes the keys is seen.
    if (!target->window()->isActiveWindow())
      target->window()->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
  }
  return previous;
}

void InvalidateRect(HWND window, const RECT *rect, bool) {
  if (!isLive(window) || window->widget == nullptr)
    return;
  window->widget->update();
  if (window->kind == Window::ownerDrawButton) {
    requestDraw(window);
    return;
  }
  // A parent does not clip its children: they are drawn anew where the area covers them.
  for (Window *w : liveWindows()) {
    if (w->parent != window || w->kind != Window::ownerDrawButton || w->widget == nullptr)
      continue;
    if (rect != nullptr) {
      const QRect area(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
      if (!area.intersects(w->widget->geometry()))
        continue;
    }
    requestDraw(w);
  }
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
