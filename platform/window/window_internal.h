// Inside the window layer: the records behind the handles and the Qt widgets that show them.
// Only platform/window includes this header.
#pragma once

#include "platform/window/window.h"
#include "platform/window/window_probes.h"

#include <QAbstractButton>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QPainter;
class QMenuBar;
class NoticeWidget;

struct Brush {
  unsigned rgb;
};

struct CursorRecord {
  int id;
};

// Its pictures are decoded when loaded, which may come before the window system is there;
// they become a QIcon at first use.
struct Icon {
  const IconResource *resource;
  mutable QList<QImage> pictures;
  mutable QIcon icon;
};

struct AcceleratorTable {
  const AcceleratorTemplate *data;
};

struct MenuItem {
  int id = 0;
  bool checked = false;
  QAction *action = nullptr; // set once the menu belongs to a window
};

struct Menu {
  const MenuTemplate *layout = nullptr; // null for an empty menu
  std::vector<MenuItem> items;          // every command of the menu, popups included
};

// One TextOut of a window's painting: where, what, and in which colours.
struct PaintedText {
  int x;
  int y;
  QString text;
  COLORREF background;
  COLORREF foreground;
};

struct WindowClassRecord {
  std::string name;
  WNDCLASS data;
};

// An owner-drawn button's pixels, a copy of them as last put on screen (so that only what a
// drawing changed is painted again), and the drawings the message loop owes it.
struct OwnerDrawing {
  std::vector<std::uint8_t> pixels; // one byte a pixel, 0 black and 255 white
  std::vector<std::uint8_t> shown;
  bool shownStale = false; // since a change of size, until the next drawing: see drawItem
  int width = 0;
  int height = 0;
  QRect unshownArea; // holds every pixel that may differ from its shown copy
  QRect drawnArea;   // holds every pixel drawn since the last erase to white
  HDC dc = nullptr;  // the context of a drawing under way
  bool owed = false; // a whole drawing
  bool focusOwed = false;
};

struct WindowRecord {
  enum Kind {
    frame,  // a top-level window of CreateWindow: a FrameWidget with its client area
    dialog, // a top-level window of DialogBox: a DialogWidget
    pushButton,
    ownerDrawButton,
    staticText,
    // Controls of dialogs only.
    radioButton,
    checkBox,
    groupBox,
    scrollBar,
    iconControl
  };
  Kind kind = frame;
  DWORD style = 0; // a top-level window's style, or a dialog control's from its template
  const WindowClassRecord *windowClass = nullptr; // top-level windows only
  WindowRecord *parent = nullptr;
  int id = 0;
  LONG words[4] = {};
  int wordCount = 0;
  HMENU menu = nullptr;
  QPointer<QWidget> widget;           // the frame of a top-level window, or the control
  QWidget *client = nullptr;          // a top-level window's client area
  bool sizePending = false;           // a WM_SIZE held back during a wait
  OwnerDrawing drawing;               // owner-drawn buttons only
  bool statusLine = false;            // a static text whose changes are announced
  WindowRecord *shownValue = nullptr; // a scroll bar's field, whose number is its value to read
  // Top-level windows: what the procedure painted last, shown again by every Qt repaint and
  // offered to assistive technology line by line, and whether a WM_PAINT is owed.
  std::vector<PaintedText> paintedTexts;
  QWidget *paintedView = nullptr; // the painting as one text, a child of the client
  // Tells of the lines that a new painting changed, or of a status line's every text.
  NoticeWidget *notice = nullptr;
  bool paintOwed = false;
  // Top-level windows: the window that was active when this one was shown, which the
  // activation goes back to when this one closes or hides.
  WindowRecord *cameFrom = nullptr;
};

// Every widget of the layer knows the window that it shows.
class WindowWidget {
public:
  virtual ~WindowWidget() = default;
  WindowRecord *record = nullptr;
};

// A top-level window goes on screen in whole frames: while the message loop still owes
// drawings of its owner-drawn buttons, Qt's repaints and exposures of it are held back, and
// released in one frame once those drawings are done. So is the repaint that Qt makes at
// once when the window system resizes the window, before the buttons that its WM_SIZE lays
// out have been drawn anew.
class FrameWidget final : public QWidget, public WindowWidget {
public:
  explicit FrameWidget(WindowRecord *w);
  QMenuBar *menuBar = nullptr;
  QPointer<QWidget> focusBefore; // the focused control when the window was disabled
  bool updateHeld = false;
  bool exposeHeld = false;
  bool resizeHeld = false;

protected:
  void closeEvent(QCloseEvent *event) override;
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
};

class ClientWidget final : public QWidget, public WindowWidget {
public:
  ClientWidget(WindowRecord *w, QWidget *parent);

protected:
  void resizeEvent(QResizeEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
};

class PushButtonWidget final : public QPushButton, public WindowWidget {
public:
  PushButtonWidget(WindowRecord *w, QWidget *parent);

protected:
  void keyPressEvent(QKeyEvent *event) override;
};

class OwnerDrawWidget final : public QAbstractButton, public WindowWidget {
public:
  OwnerDrawWidget(WindowRecord *w, QWidget *parent);

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
};

class StaticWidget final : public QLabel, public WindowWidget {
public:
  StaticWidget(WindowRecord *w, QWidget *parent);
  // A right-aligned text directly before another control keeps up to this many pixels clear
  // of it, as far as its box leaves room beside the text it shows.
  int clearance = 0;
  void keepClear();
};

// A notification that a screen reader speaks when it is shown: a label that paints nothing,
// takes no input and has no size, shown anew for each text it tells of.
class NoticeWidget final : public QLabel {
public:
  explicit NoticeWidget(QWidget *parent);

protected:
  void paintEvent(QPaintEvent *) override {}
};

namespace windowlayer {

// All live windows in the order of their creation.
std::vector<WindowRecord *> &liveWindows();
// Whether the handle names a window that exists.
bool isLive(const WindowRecord *w);
// The window that a Qt object belongs to (walking up its parents), or null.
WindowRecord *windowOf(QObject *object);
// The top-level window of w (w itself for a top-level window).
WindowRecord *topLevelOf(WindowRecord *w);

// Nesting of the layer's waits and modal loops: while either runs, no procedure is called
// by the layer itself; what would call one is held back until the message loop runs again.
extern int waitDepth;
extern int modalDepth;
// Whether a window's client area has been painted (and so shown) yet.
extern bool windowPainted;

// Queues a message for GetMessage (the key event, if any, to be delivered by dispatch).
void postMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The one way to a top-level window's frame widget: null for anything but a frame (a dialog,
// a control, null).
FrameWidget *frameOf(WindowRecord *w);
// A frame or a dialog.
inline bool isTopLevel(const WindowRecord *w) {
  return w->kind == WindowRecord::frame || w->kind == WindowRecord::dialog;
}
// Whether Qt's events are being handled for the program's own message loop, not in a wait
// or a modal loop: that loop makes the owed drawings next, and releases the frames held.
bool loopTakesDrawings();

// Owner-drawn buttons (owner_draw.cpp).
// Whether the button owes a drawing that the message loop can make now: it is visible and
// its window is not minimised.
bool drawable(const WindowRecord *w);
// Whether the program's loop owes a drawing of one of top's owner-drawn buttons that it can
// make now: then top's frames are held back.
bool holdsFrame(const WindowRecord *top);
// Puts on screen what was drawn since the last frame, one frame for each top-level window:
// now (before a wait), or by releasing the frames held back while drawings were owed.
void presentDrawingsNow();
void releaseHeldFrames();
// For the message loop: WM_PAINT for the first button that owes a drawing it can make now;
// when none does, the frames held back are released.
bool takeOwedDrawing(MSG *message);
// In a modal loop, the owed drawings are made from Qt's loop, soon.
void scheduleModalDraws();
// Fills the region (in the coordinates of a widget of that size) with an opaque colour.
void fillOpaque(QPainter &painter, const QRegion &region, QSize size, QColor colour);
// Marks an owner-drawn button for a whole drawing from the message loop.
void requestDraw(WindowRecord *w);
// The owner-drawn repaints owed by w, as WM_PAINT would perform them.
void performPendingDraws(WindowRecord *w);
// The focus frames owed, drawn now and put on screen: a playback may follow at once.
void drawFocusFramesNow();
// Sends the WM_SIZE messages held back during waits.
void sendPendingSizes();

// Painting of top-level windows (painting.cpp): a WM_PAINT owed, handed out by the message
// loop when nothing else is queued; the last painting shown on the client.
void owePaint(WindowRecord *w);
bool takeOwedWindowPaint(MSG *message, const WindowRecord *held = nullptr);
// For a modal dialog's loop: the first message queued for, or painting owed to, a window that
// the dialog does not hold back (any but the top-level window held); the rest keep their order.
bool takeMessageBeside(const WindowRecord *held, MSG *message);
void showPainting(const WindowRecord *w, QPainter &painter);
// Has the window system's exposures of a shown top-level window owe it a painting.
void watchExposure(WindowRecord *w);

// A font of the family at pointSize grown by the desktop's scale, as every font of the
// program is; the resolution of such a font, the screen's at that scale.
QFont scaledFont(const char *family, int pointSize);
double fontDotsPerInch();

// The icon's pictures, made into a QIcon at first use.
const QIcon &iconOf(HICON icon);
void sendSize(WindowRecord *w);
void buildMenuBar(WindowRecord *w);
void installKeyCapture();
// Gives top-level windows and status lines their accessible roles; once, at start.
void installAccessibleFactory();
void refreshAccessible(QWidget *widget);
// Whether a top-level window of the style keeps its size: it has no sizing border.
bool keepsItsSize(DWORD style);
// Has the window manager frame the top-level widget as its style says, before it is shown:
// resizing, minimising and maximising only where the style offers them.
void askForFrame(QWidget *window, DWORD style);
// The width that a window needs for its caption in the window manager's title bar: the
// caption in bold beside an icon, up to three buttons of the bar's height (minimise, maximise,
// close) and the margins at both ends, so that no window manager cuts it short.
int captionRoom(const QString &caption);
// Has a screen reader speak the text once, through the notice.
void announce(NoticeWidget *notice, const QString &text);
// Runs a modal loop (a message box) with owner-drawn repaints still served.
int runModal(const std::function<int()> &loop);

} // namespace windowlayer
