// The window layer driven with real Qt events: keys through the queue and the accelerator
// table, owner-drawn buttons, closing, window words, menus and message boxes.
#include "platform/clock/real_clock.h"
#include "platform/gdi/gdi_probes.h"
#include "platform/window/window.h"
#include "platform/window/window_probes.h"
#include "tests/platform/window/window_test_support.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// One message as testProc saw it. The draw request is copied out of lParam, so a test can still
// read it after the procedure has returned; for other messages item stays zeroed and allWhite
// false.
struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;
  // For WM_DRAWITEM: what the request carried and whether the area was white.
  DRAWITEMSTRUCT item;
  bool allWhite;
};

std::vector<Received> received;
bool destroyOnClose = true;
std::function<void()> onCommand; // what a WM_COMMAND does besides being received
std::function<void(int)> onSize; // what a WM_SIZE does with the client width
int markRow = 1;                 // where the owner's drawing leaves its mark
constexpr int buttonId = 42;

LRESULT testProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Received r{window, message, wParam, {}, false};
  if (message == WM_DRAWITEM) {
    const auto *item = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
    r.item = *item;
    r.allWhite = true;
    for (int y = 0; y < item->rcItem.bottom; ++y)
      for (int x = 0; x < item->rcItem.right; ++x)
        r.allWhite = r.allWhite && GetPixel(item->hDC, x, y) == 255;
    // Leaves a mark, so that the next whole request must find the area erased again.
    HGDIOBJ previous = SelectObject(item->hDC, GetStockObject(BLACK_PEN));
    MoveTo(item->hDC, 0, markRow);
    LineTo(item->hDC, item->rcItem.right, markRow);
    SelectObject(item->hDC, previous);
  }
  received.push_back(r);
  if (message == WM_COMMAND && onCommand)
    onCommand();
  if (message == WM_SIZE && onSize)
    onSize(LOWORD(lParam));
  if (message == WM_CLOSE && !destroyOnClose)
    return 0;
  return DefWindowProc(window, message, wParam, lParam);
}

int countOf(UINT message) {
  return static_cast<int>(
      std::count_if(received.begin(), received.end(),
                    [message](const Received &r) { return r.message == message; }));
}

// The command of the first WM_COMMAND received.
WPARAM commandOf(const std::vector<Received> &log) {
  const auto command = std::find_if(log.begin(), log.end(),
                                    [](const Received &r) { return r.message == WM_COMMAND; });
  return command != log.end() ? command->wParam : 0;
}

class WindowLayer : public testing::Test {
protected:
  // Runs once for the whole suite, since a second registration of the same class name fails.
  static void SetUpTestSuite() {
    WNDCLASS c;
    c.lpfnWndProc = testProc;
    // Room for the window words at offsets 0 and 4; offset 8 is the first one outside.
    c.cbWndExtra = 8;
    c.hbrBackground = GetStockBrush(WHITE_BRUSH);
    c.hInstance = testInstance();
    c.lpszMenuName = "AurelMenu";
    c.lpszClassName = "TestWClass";
    ASSERT_TRUE(RegisterClass(&c));
  }

  void SetUp() override {
    received.clear();
    destroyOnClose = true;
    onCommand = nullptr;
    onSize = nullptr;
    markRow = 1;
    window = CreateWindow("TestWClass", "Test", WS_OVERLAPPEDWINDOW, 10, 10, 400, 300, nullptr,
                          nullptr, testInstance(), nullptr);
    ASSERT_NE(window, nullptr);
    button = CreateWindow("Button", nullptr, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 20, 20, 60, 40,
                          window, buttonId, testInstance(), nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    QWidget *frame = widgetOf(window);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    pumpMessages(window, table);
  }

  // A test may have destroyed the window itself, which widgetOf shows by giving null. The last
  // pump takes leftover messages off the queue before the next test creates its window.
  void TearDown() override {
    if (widgetOf(window) != nullptr)
      DestroyWindow(window);
    pumpMessages();
  }

  // Gives copies in order of arrival, so the result outlives a later received.clear().
  std::vector<Received> drawRequests() const {
    std::vector<Received> requests;
    for (const Received &r : received)
      if (r.message == WM_DRAWITEM)
        requests.push_back(r);
    return requests;
  }

  HWND window = nullptr;
  HWND button = nullptr;
  HACCEL table = LoadAccelerators(testInstance(), "Accelerators");
};

TEST(WindowClasses, AClassNameIsTakenOnceAndNeedsAProcedure) {
  WNDCLASS c;
  c.lpfnWndProc = DefWindowProc;
  c.lpszClassName = "OnceWClass";
  EXPECT_TRUE(RegisterClass(&c));
  // The same structure again, so only the name already taken can be the reason for the refusal.
  EXPECT_FALSE(RegisterClass(&c));
  c.lpszClassName = "NoProcWClass";
  // The name is new this time, so the missing procedure alone must make the registration fail.
  c.lpfnWndProc = nullptr;
  EXPECT_FALSE(RegisterClass(&c));
  EXPECT_EQ(CreateWindow("UnknownWClass", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                         testInstance(), nullptr),
            nullptr);
}

TEST_F(WindowLayer, CreationSendsCreateAndShowingSendsTheClientSize) {
  ASSERT_GE(received.size(), 2U);
  EXPECT_EQ(received[0].message, WM_CREATE);
  const QSize client = clientOf(window)->size();
  const auto size = std::find_if(received.begin(), received.end(),
                                 [](const Received &r) { return r.message == WM_SIZE; });
  ASSERT_NE(size, received.end());
  EXPECT_GT(client.width(), 0);
  // The client area spans the frame widget's full width; there are no side borders inside the
  // widget to subtract.
  EXPECT_EQ(client.width(), widgetOf(window)->width());
}

// Letters give the same command with and without Shift, as S does with 255 both times. The digits
// lie in a row: 1 gives 260 and 6 gives 265. Ctrl+N shows that an entry with a modifier is matched
// as well.
TEST_F(WindowLayer, TypedCharactersReachTheirCommandsThroughTheTable) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    WPARAM command;
  };
  const Case cases[] = {
      {Qt::Key_1, Qt::NoModifier, 260}, {Qt::Key_6, Qt::NoModifier, 265},
      {Qt::Key_S, Qt::NoModifier, 255}, {Qt::Key_S, Qt::ShiftModifier, 255},
      {Qt::Key_A, Qt::NoModifier, 251}, {Qt::Key_A, Qt::ShiftModifier, 251},
      {Qt::Key_C, Qt::NoModifier, 252}, {Qt::Key_P, Qt::ShiftModifier, 253},
      {Qt::Key_X, Qt::NoModifier, 254}, {Qt::Key_N, Qt::ControlModifier, 162},
  };
  for (const Case &c : cases) {
    received.clear();
    QTest::keyClick(clientOf(window), c.key, c.modifiers);
    // Nothing happens before the program's loop takes the key.
    EXPECT_EQ(countOf(WM_COMMAND), 0);
    pumpMessages(window, table);
    // An ASSERT, because the search below is dereferenced without a check and would yield end() if
    // no command had come.
    ASSERT_EQ(countOf(WM_COMMAND), 1) << "key " << c.key;
    const auto command = std::find_if(received.begin(), received.end(),
                                      [](const Received &r) { return r.message == WM_COMMAND; });
    EXPECT_EQ(command->wParam, c.command) << "key " << c.key;
  }
}

TEST_F(WindowLayer, OtherKeysGoOnToTheControlThatHasTheFocus) {
  HWND push = CreateWindow("Button", "&Go", WS_CHILD | WS_VISIBLE, 100, 100, 60, 24, window, 7,
                           testInstance(), nullptr);
  SetFocus(push);
  pumpMessages(window, table);
  received.clear();
  // A letter without an entry, then the space bar, which presses the button.
  QTest::keyClick(widgetOf(push), Qt::Key_Q);
  QTest::keyClick(widgetOf(push), Qt::Key_Space);
  pumpMessages(window, table);
  pumpMessages(window, table);
  // Q has no entry in the table and no meaning for the button, so the single command has to be the
  // one of the space bar, carrying the button's id 7.
  ASSERT_EQ(countOf(WM_COMMAND), 1);
  EXPECT_EQ(std::find_if(received.begin(), received.end(),
                         [](const Received &r) { return r.message == WM_COMMAND; })
                ->wParam,
            7U);
  // The mnemonic is shown, but Alt+G is no shortcut of the button.
  EXPECT_EQ(static_cast<QPushButton *>(widgetOf(push))->text(), QStringLiteral("&Go"));
  // Qt makes a shortcut out of the & in a button's text by itself, so an empty one here means that
  // the window layer took it away again.
  EXPECT_TRUE(static_cast<QPushButton *>(widgetOf(push))->shortcut().isEmpty());
}

// A window that hides or goes while it is active gives the activation back to the window that
// was active when it was shown, so that the keys do not go nowhere.
TEST_F(WindowLayer, AClosedWindowGivesTheActivationBackToTheOneItCameFrom) {
  for (bool destroy : {false, true}) {
    HWND other = CreateWindow("TestWClass", "Other", WS_POPUP | WS_CAPTION | WS_SYSMENU, 50, 50,
                              200, 100, nullptr, nullptr, testInstance(), nullptr);
    ShowWindow(other, SW_SHOWNORMAL);
    ASSERT_TRUE(QTest::qWaitForWindowActive(widgetOf(other)));
    if (destroy)
      DestroyWindow(other);
    else
      ShowWindow(other, SW_HIDE);
    EXPECT_TRUE(QTest::qWaitForWindowActive(widgetOf(window))) << destroy;
    DestroyWindow(other);
  }
}

// Keys typed into another window give the main window its commands, but not while it is
// disabled (by a help window): a disabled window reads as such and takes none.
TEST_F(WindowLayer, KeysOfOtherWindowsGiveTheirCommandsUnlessItIsDisabled) {
  HWND other = CreateWindow("TestWClass", "Other", WS_POPUP | WS_CAPTION | WS_SYSMENU, 50, 50, 200,
                            100, nullptr, nullptr, testInstance(), nullptr);
  ShowWindow(other, SW_SHOWNORMAL);
  for (bool enabled : {true, false}) {
    EnableWindow(window, enabled);
    received.clear();
    QTest::keyClick(clientOf(other), Qt::Key_S);
    QTest::keyClick(widgetOf(window), Qt::Key_S);
    pumpMessages(window, table);
    EXPECT_EQ(countOf(WM_COMMAND), enabled ? 2 : 0) << enabled;
    for (const Received &r : received)
      if (r.message == WM_COMMAND) {
        EXPECT_EQ(r.window, window);
      }
  }
  EnableWindow(window, true);
  DestroyWindow(other);
}

TEST_F(WindowLayer, AWholeItemIsRequestedOnWhiteEveryTime) {
  // These requests come from the pump in SetUp. The item's rectangle starts at zero, so right and
  // bottom are the button's size, 60 by 40, and not its place in the window.
  const std::vector<Received> first = drawRequests();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[0].item.CtlID, buttonId);
  EXPECT_EQ(first[0].item.itemAction, ODA_DRAWENTIRE);
  EXPECT_EQ(first[0].item.rcItem.right, 60);
  EXPECT_EQ(first[0].item.rcItem.bottom, 40);
  EXPECT_TRUE(first[0].allWhite);

  // Each way of having the button drawn anew erases the mark the last drawing left.
  const std::function<void()> redraws[] = {
      [&] { ShowWindow(button, SW_SHOWNA); },
      [&] { InvalidateRect(window, nullptr, false); },
      [&] { MoveWindow(button, 30, 30, 70, 50, true); },
  };
  // The mark of the drawing before is the test's probe: it lies in row 1 of the item, so a redraw
  // without erasing would find black pixels and turn allWhite false. Exactly one request is
  // allowed for each redraw.
  for (const auto &redraw : redraws) {
    received.clear();
    redraw();
    pumpMessages(window, table);
    const std::vector<Received> requests = drawRequests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].item.itemAction, ODA_DRAWENTIRE);
    EXPECT_TRUE(requests[0].allWhite);
  }
  int width = 0, height = 0;
  // The kept picture has one byte for each pixel and rows of width bytes. The last redraw made the
  // button 70 by 50, so row 1, column 5 is index 75, and it must hold the black of the mark.
  const std::uint8_t *pixels = ownerDrawPixels(button, &width, &height);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 70);
  EXPECT_EQ(pixels[1 * width + 5], 0);
}

TEST_F(WindowLayer, UpdateWindowDrawsTheChildrenAtOnce) {
  received.clear();
  InvalidateRect(window, nullptr, false);
  UpdateWindow(window);
  // Counted before any message is pumped, so the request must have been sent from within
  // UpdateWindow. The count stays at 1 after the pump, which shows that the drawing is no longer
  // owed and isn't made twice.
  EXPECT_EQ(drawRequests().size(), 1U);
  pumpMessages(window, table);
  EXPECT_EQ(drawRequests().size(), 1U);
}

// Each paint of a watched button, with the number of drawings the owner had made by then.
class PaintLog final : public QObject {
public:
  // Each entry pairs the painted widget with the number of WM_DRAWITEM messages in received at
  // that moment, so a test must clear paints and received together for the numbers to fit.
  std::vector<std::pair<QObject *, int>> paints;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Paint)
      paints.emplace_back(watched, countOf(WM_DRAWITEM));
    // The event is only watched: false lets it go on to the button, which paints as usual.
    return false;
  }
};

// A repaint goes on screen as one frame: every owed drawing is made before any button is
// painted, and each button is painted once, whether UpdateWindow or the message loop draws;
// what is on screen then is what was drawn.
TEST_F(WindowLayer, ARepaintIsOneFrameAfterAllItsDrawings) {
  HWND second = CreateWindow("Button", nullptr, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 100, 20, 60,
                             40, window, buttonId + 1, testInstance(), nullptr);
  pumpMessages(window, table);
  // Qt's own pending paints are finished before the filter is installed; otherwise they would be
  // logged as part of the first repaint.
  QCoreApplication::processEvents();
  PaintLog log;
  for (HWND b : {button, second})
    widgetOf(b)->installEventFilter(&log);
  const std::function<void()> repaints[] = {
      [&] { UpdateWindow(window); },
      [&] { pumpMessages(window, table); },
  };
  for (const auto &repaint : repaints) {
    log.paints.clear();
    received.clear();
    // The row goes from 1 to 11 and then to 21, which stays inside the 40 rows of a button.
    // Without the shift the new picture would equal the old one, and the buttons would have
    // nothing to paint.
    markRow += 10; // a drawing unlike the last
    InvalidateRect(window, nullptr, false);
    repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(countOf(WM_DRAWITEM), 2);
    ASSERT_EQ(log.paints.size(), 2U);
    EXPECT_NE(log.paints[0].first, log.paints[1].first);
    // Both paints must already see two drawings. A 1 here would mean that the first button went on
    // screen before the second had been drawn.
    for (const auto &paint : log.paints)
      EXPECT_EQ(paint.second, 2);
    // The screen shows the mark where it is now, and nothing where it was.
    QWidget *frame = widgetOf(window);
    const QImage shown = frame->screen()->grabWindow(frame->winId()).toImage();
    for (HWND b : {button, second}) {
      // The grabbed image covers the whole frame, so a point of a button has to be shifted by the
      // button's origin within it.
      const QPoint origin = widgetOf(b)->mapTo(frame, QPoint(0, 0));
      EXPECT_EQ(shown.pixelColor(origin + QPoint(5, markRow)), QColor(Qt::black));
      // In the first round this looks at row 1, where the drawing of SetUp left its mark, and in
      // the second at row 11. White there means that the old picture is gone from the screen as
      // well.
      EXPECT_EQ(shown.pixelColor(origin + QPoint(5, markRow - 10)), QColor(Qt::white));
    }
  }
  // Drawn again alike, the buttons have nothing new to show.
  log.paints.clear();
  InvalidateRect(window, nullptr, false);
  UpdateWindow(window);
  EXPECT_TRUE(log.paints.empty());
  DestroyWindow(second);
}

// A window that the window system resizes, and whose WM_SIZE lays its button out anew, goes
// on screen in one frame with the button as drawn at its new size.
TEST_F(WindowLayer, AResizedWindowIsOneFrameAfterTheDrawingsItsLayoutOwes) {
  onSize = [this](int width) { MoveWindow(button, 20, 20, width - 40, 40, true); };
  PaintLog log;
  widgetOf(button)->installEventFilter(&log);
  received.clear();
  QWindow *handle = widgetOf(window)->windowHandle();
  for (const QSize size : {handle->size() + QSize(16, 14), handle->size()}) {
    log.paints.clear();
    const int drawn = countOf(WM_DRAWITEM);
    handle->resize(size);
    ASSERT_TRUE(QTest::qWaitFor([&] {
      pumpMessages(window, table);
      return !log.paints.empty();
    }));
    QCoreApplication::processEvents();
    ASSERT_EQ(countOf(WM_DRAWITEM), drawn + 1);
    EXPECT_EQ(log.paints.size(), 1U);
    for (const auto &paint : log.paints)
      EXPECT_EQ(paint.second, drawn + 1) << "the button was painted before its drawing";
    EXPECT_EQ(widgetOf(button)->width(), size.width() - 40);
  }
}

TEST_F(WindowLayer, FocusChangesAskForTheFocusFrameOnly) {
  // The window's first control has the focus from the start.
  ASSERT_EQ(QApplication::focusWidget(), widgetOf(button));
  HWND second = CreateWindow("Button", nullptr, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 100, 20, 60,
                             40, window, buttonId + 1, testInstance(), nullptr);
  pumpMessages(window, table);
  received.clear();
  SetFocus(second);
  pumpMessages(window, table);
  std::vector<Received> requests = drawRequests();
  ASSERT_EQ(requests.size(), 2U);
  for (const Received &r : requests) {
    EXPECT_EQ(r.item.itemAction, ODA_FOCUS);
    EXPECT_EQ(r.item.itemState, r.item.CtlID == buttonId + 1 ? ODS_FOCUS : 0);
    EXPECT_FALSE(r.allWhite); // drawn over the picture, not onto white
  }
  DestroyWindow(second);

  received.clear();
  SetFocus(window);
  pumpMessages(window, table);
  requests = drawRequests();
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].item.itemAction, ODA_FOCUS);
  EXPECT_EQ(requests[0].item.itemState, 0);
}

TEST_F(WindowLayer, TheFocusBringsItsWindowToTheFront) {
  HWND other = CreateWindow("TestWClass", "Other", WS_POPUP | WS_CAPTION | WS_SYSMENU, 50, 50, 200,
                            100, nullptr, nullptr, testInstance(), nullptr);
  ShowWindow(other, SW_SHOWNORMAL);
  ASSERT_TRUE(QTest::qWaitForWindowActive(widgetOf(other)));
  // The focus goes to a child button, yet it is the top-level window around it that has to become
  // active.
  SetFocus(button);
  EXPECT_TRUE(QTest::qWaitForWindowActive(widgetOf(window)));
  EXPECT_EQ(QApplication::focusWidget(), widgetOf(button));
  // A disabled window stays behind.
  EnableWindow(window, false);
  ShowWindow(other, SW_SHOWNORMAL);
  ASSERT_TRUE(QTest::qWaitForWindowActive(widgetOf(other)));
  SetFocus(button);
  // Activation comes as an event, so a wrong one needs time to arrive. Checking at once would pass
  // even if the disabled window were about to come forward.
  QTest::qWait(20);
  EXPECT_TRUE(widgetOf(other)->isActiveWindow());
  EnableWindow(window, true);
  DestroyWindow(other);
}

TEST_F(WindowLayer, AClickIsACommandFromTheMessageLoop) {
  received.clear();
  QTest::mouseClick(widgetOf(button), Qt::LeftButton);
  const auto commands = [] { return countOf(WM_COMMAND); };
  // The click is already complete for Qt, but its command waits in the queue until the program's
  // loop takes it.
  EXPECT_EQ(commands(), 0);
  pumpMessages(window, table);
  EXPECT_EQ(commands(), 1);
  // Pressing and releasing asked for selection drawings.
  const std::vector<Received> requests = drawRequests();
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const Received &r) {
    // The bit is tested alone because the state may hold others, such as the focus, at the same
    // time.
    return r.item.itemAction == ODA_SELECT && (r.item.itemState & ODS_SELECTED) != 0;
  }));
}

TEST_F(WindowLayer, ClosingAsksTheProcedureWhichMayRefuseUnlessDisabled) {
  destroyOnClose = false;
  widgetOf(window)->close();
  EXPECT_EQ(countOf(WM_CLOSE), 0);
  pumpMessages(window, table);
  EXPECT_EQ(countOf(WM_CLOSE), 1);
  EXPECT_NE(widgetOf(window), nullptr);
  EXPECT_TRUE(widgetOf(window)->isVisible());

  EnableWindow(window, false);
  widgetOf(window)->close();
  pumpMessages(window, table);
  EXPECT_EQ(countOf(WM_CLOSE), 1);
  EnableWindow(window, true);

  destroyOnClose = true;
  widgetOf(window)->close();
  pumpMessages(window, table);
  EXPECT_EQ(countOf(WM_DESTROY), 1);
  EXPECT_EQ(widgetOf(window), nullptr);
  EXPECT_EQ(widgetOf(button), nullptr);
  EXPECT_EQ(GetMenu(window), nullptr) << "the handle of a window that is gone is refused";
}

TEST_F(WindowLayer, WindowWordsHoldWholeHandlesWithinTheClassBytes) {
  EXPECT_EQ(GetWindowLong(window, 0), 0);
  // SetWindowLong returns the value it replaces, here the initial 0. LONG must be as wide as a
  // pointer: the cast wouldn't compile if it were narrower, and the handle has to come back whole.
  EXPECT_EQ(SetWindowLong(window, 0, reinterpret_cast<LONG>(button)), 0);
  EXPECT_EQ(reinterpret_cast<HWND>(GetWindowLong(window, 0)), button);
  EXPECT_EQ(SetWindowLong(window, 4, 77), 0);
  EXPECT_EQ(GetWindowLong(window, 4), 77);
  // Eight extra bytes: offset 8 is outside.
  EXPECT_EQ(SetWindowLong(window, 8, 5), 0);
  // A read outside the class bytes gives 0, and so shows that the 5 was dropped and not stored.
  EXPECT_EQ(GetWindowLong(window, 8), 0);
}

TEST_F(WindowLayer, TheMenuBarFollowsItsTemplate) {
  QMenuBar *bar = menuBarOf(window);
  ASSERT_NE(bar, nullptr);
  QStringList texts;
  for (QAction *action : bar->actions())
    if (!action->isSeparator())
      texts << action->text();
  EXPECT_EQ(texts, (QStringList{"&Options", "&Tempo", "&Sound", "&Help"}));
  // Help, without its 0x08, stands at the right end of the same bar.
  QAction *help = bar->actions().back();
  ASSERT_NE(help->menu(), nullptr);
  EXPECT_EQ(help->menu()->actions().size(), 4);
  // Two checks place Help at the right: its left edge lies beyond the middle of the bar, and its
  // right edge within 20 pixels of the bar's end.
  EXPECT_GT(bar->actionGeometry(help).left(), bar->width() / 2);
  EXPECT_GE(bar->actionGeometry(help).right(), bar->width() - 20);
  // Assistive technology finds Help among the bar's entries like the others.
  QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(bar);
  ASSERT_NE(accessible, nullptr);
  QStringList names;
  for (int i = 0; i < accessible->childCount(); ++i)
    names << accessible->child(i)->text(QAccessible::Name);
  // The accessible name comes without the mnemonic sign: "Help", where the action's text is
  // "&Help".
  EXPECT_TRUE(names.contains(QStringLiteral("Help"))) << names.join(',').toStdString();
}

TEST_F(WindowLayer, LeavingTheMenuBarByEscapeGivesTheLettersBackToTheAccelerators) {
  QMenuBar *bar = menuBarOf(window);
  QMenu *help = bar->actions().back()->menu();
  SetFocus(button);
  QTest::keyClick(widgetOf(button), Qt::Key_H, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([help] { return help->isVisible(); }));
  // The first Escape closes the popup but can leave the bar with the keyboard. The second one,
  // sent to whatever has the focus, leaves the bar too.
  QTest::keyClick(help, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([help] { return !help->isVisible(); }));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  // The offscreen platform lets the closed popup take the activation with it.
  widgetOf(window)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(widgetOf(window)));
  QTest::qWait(10);
  EXPECT_FALSE(bar->hasFocus());
  received.clear();
  QWidget *focus = QApplication::focusWidget();
  QTest::keyClick(focus != nullptr ? focus : clientOf(window), Qt::Key_S);
  pumpMessages(window, table);
  // S is also the mnemonic of "&Sound". If the bar still held the keyboard, the letter would open
  // that menu and send no command, so the menus are checked for being closed as well.
  ASSERT_EQ(countOf(WM_COMMAND), 1);
  for (QAction *entry : bar->actions()) {
    if (entry->menu() != nullptr) {
      EXPECT_FALSE(entry->menu()->isVisible()) << entry->text().toStdString();
    }
  }
}

TEST_F(WindowLayer, CheckMarksAreShownOnlyWhenSet) {
  HMENU menu = GetMenu(window);
  // Index 2 is Sound, after Options and Tempo, and its first entry is the command 160 used below.
  QAction *speaker = menuBarOf(window)->actions()[2]->menu()->actions()[0];
  EXPECT_EQ(GetMenuState(menu, 160), static_cast<int>(MF_UNCHECKED));
  // An entry without a mark is not even checkable, so Qt shows no empty box beside it. Setting the
  // mark has to make it checkable and removing the mark has to undo that.
  EXPECT_FALSE(speaker->isCheckable());
  // CheckMenuItem returns the state from before the call, and -1 for an id that the menu doesn't
  // have.
  EXPECT_EQ(CheckMenuItem(menu, 160, MF_CHECKED), static_cast<int>(MF_UNCHECKED));
  EXPECT_TRUE(speaker->isChecked());
  EXPECT_EQ(CheckMenuItem(menu, 160, MF_UNCHECKED), static_cast<int>(MF_CHECKED));
  EXPECT_FALSE(speaker->isChecked());
  EXPECT_FALSE(speaker->isCheckable());
  EXPECT_EQ(CheckMenuItem(menu, 999, MF_CHECKED), -1);
}

TEST_F(WindowLayer, MenuChoicesEnterTheMenuThenCommand) {
  received.clear();
  QMenu *sound = menuBarOf(window)->actions()[2]->menu();
  sound->popup(QPoint(0, 0));
  ASSERT_TRUE(std::any_of(received.begin(), received.end(), [this](const Received &r) {
    return r.message == WM_INITMENU && reinterpret_cast<HMENU>(r.wParam) == GetMenu(window);
  }));
  sound->actions()[1]->trigger();
  sound->hide();
  pumpMessages(window, table);
  ASSERT_EQ(countOf(WM_COMMAND), 1);
  EXPECT_EQ(commandOf(received), 161U);
}

// A menu's choice may open a dialog while the window's frame is held back for drawings the
// program's loop owes; the modal loop lets the frame go, so that what the closed menu
// covered is painted again under the dialog rather than after it.
TEST_F(WindowLayer, AModalLoopLetsGoOfAFrameHeldForTheProgramsLoop) {
  PaintLog log;
  clientOf(window)->installEventFilter(&log);
  bool paintedUnderTheBox = false;
  onCommand = [&] {
    // MessageBox doesn't return until it is answered, so the timer that will answer it has to be
    // running first. Ticks that find no modal window yet do nothing.
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
      QWidget *box = QApplication::activeModalWidget();
      if (box == nullptr)
        return;
      // The wait is limited to 500 ms and the Return key below is sent in either case, so a
      // missing paint fails the test and doesn't leave the box open for good.
      if (!QTest::qWaitFor([&] { return !log.paints.empty(); }, 500))
        ADD_FAILURE() << "the window was not painted under the box";
      paintedUnderTheBox = !log.paints.empty();
      poll->stop();
      poll->deleteLater();
      QTest::keyClick(box, Qt::Key_Return);
    });
    poll->start();
    MessageBox(window, "Text", "Caption", MB_OK);
  };
  QMenu *sound = menuBarOf(window)->actions()[2]->menu();
  // A timer event, so that these steps run inside the loop that pumpMessages is serving and not
  // before it. The invalidated button owes a drawing, and that is what makes the frame wait.
  QTimer::singleShot(0, [&] {
    InvalidateRect(button, nullptr, false);
    log.paints.clear();
    clientOf(window)->update();
    // Handled now, inside the program's loop, the update is held back for the drawing.
    QCoreApplication::sendPostedEvents(widgetOf(window), QEvent::UpdateRequest);
    sound->actions()[1]->trigger();
  });
  // Each try pumps the queue dry. When the command comes, the pump returns only after onCommand
  // and its message box are finished, so the result can be read right away.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    pumpMessages(window, table);
    return countOf(WM_COMMAND) == 1;
  }));
  EXPECT_TRUE(paintedUnderTheBox);
}

// A screen reader finds the menu's entries disabled with their window, and enabled again.
TEST_F(WindowLayer, TheMenusEntriesReadAsDisabledWhileTheirWindowIs) {
  // The lambda calls itself to go down into the popups, so it needs a named std::function that it
  // can capture by reference.
  std::function<void(QAccessibleInterface *, bool, int &)> check =
      [&check](QAccessibleInterface *node, bool disabled, int &items) {
        for (int i = 0; i < node->childCount(); ++i) {
          QAccessibleInterface *child = node->child(i);
          if (child->role() == QAccessible::MenuItem) {
            ++items;
            EXPECT_EQ(child->state().disabled, disabled)
                << child->text(QAccessible::Name).toStdString();
          }
          check(child, disabled, items);
        }
      };
  // Disabled first and enabled second, so the window is left enabled for TearDown.
  for (bool enable : {false, true}) {
    EnableWindow(window, enable);
    int items = 0;
    check(QAccessible::queryAccessibleInterface(menuBarOf(window)), !enable, items);
    // The bar itself has only four entries, so a count of ten or more is reached only if the walk
    // went into the popups. Without this check, a tree that wasn't read would pass.
    EXPECT_GE(items, 10) << "the popups' entries were not all read";
  }
}

TEST_F(WindowLayer, KeysInAnOpenMenuBelongToTheMenu) {
  QMenu *sound = menuBarOf(window)->actions()[2]->menu();
  sound->popup(QPoint(0, 0));
  received.clear();
  QTest::keyClick(sound, Qt::Key_S); // the mnemonic of Speaker, not the key of Start
  sound->hide();
  pumpMessages(window, table);
  ASSERT_EQ(countOf(WM_COMMAND), 1);
  EXPECT_EQ(commandOf(received), 160U);
}

TEST_F(WindowLayer, MessageBoxAnswers) {
  struct Case {
    UINT type;
    Qt::Key key;
    int answer;
  };
  const Case cases[] = {
      {MB_ICONQUESTION | MB_OKCANCEL, Qt::Key_Return, IDOK},
      {MB_ICONQUESTION | MB_OKCANCEL, Qt::Key_Escape, IDCANCEL},
      {MB_ICONINFORMATION | MB_OK, Qt::Key_Return, IDOK},
      {MB_ICONINFORMATION | MB_OK, Qt::Key_Escape, IDOK},
  };
  for (const Case &c : cases) {
    // The answer is set up before the call, which blocks until the box closes. A box with only an
    // OK button gives IDOK for Escape too, since it has no Cancel to report.
    answerNextMessageBox(c.key);
    EXPECT_EQ(MessageBox(window, "Text", "Caption", c.type), c.answer);
  }
}

// Only a window with a sizing border can be resized: a pop-up keeps the size it is made or
// moved with, so the window manager offers no resizing.
TEST_F(WindowLayer, APopupKeepsTheSizeItIsGivenTheMainWindowMayBeResized) {
  HWND popup = CreateWindow("TestWClass", "Popup", WS_POPUP | WS_CAPTION | WS_SYSMENU, 50, 50, 200,
                            100, nullptr, nullptr, testInstance(), nullptr);
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  QWidget *frame = widgetOf(popup);
  EXPECT_EQ(frame->minimumSize(), QSize(200, 100 - caption));
  EXPECT_EQ(frame->maximumSize(), QSize(200, 100 - caption));
  MoveWindow(popup, 60, 60, 240, 120, false);
  EXPECT_EQ(frame->size(), QSize(240, 120 - caption));
  EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
  DestroyWindow(popup);
  EXPECT_NE(widgetOf(window)->minimumSize(), widgetOf(window)->maximumSize());
}

// The window manager's title bar puts an icon and up to three buttons beside the caption; a
// box with a short text is still wide enough that the caption is not cut.
TEST_F(WindowLayer, AMessageBoxIsWideEnoughForItsCaptionAndKeepsItsSize) {
  QSize shown;
  QSize minimum, maximum;
  auto *poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [&] {
    QWidget *box = QApplication::activeModalWidget();
    if (box == nullptr)
      return;
    poll->stop();
    poll->deleteLater();
    shown = box->size();
    minimum = box->minimumSize();
    maximum = box->maximumSize();
    QTest::keyClick(box, Qt::Key_Return);
  });
  poll->start();
  MessageBox(window, "MIDI Not Active", "Attention", MB_OK | MB_ICONINFORMATION);
  QFont bold = QApplication::font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int bar =
      std::max(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), metrics.height());
  // The caption in bold, beside an icon, three buttons and a margin at each end.
  EXPECT_GE(shown.width(), metrics.horizontalAdvance(QStringLiteral("Attention")) + 5 * bar);
  EXPECT_EQ(minimum, shown);
  EXPECT_EQ(maximum, shown);
}

TEST_F(WindowLayer, NoProcedureIsCalledWhileTheProgramWaits) {
  received.clear();
  // Fires 2 ms into a wait of 40 ms (40'000 microseconds), so the drawing and the resize both fall
  // due while the program is waiting.
  QTimer::singleShot(2, [this] {
    InvalidateRect(button, nullptr, false);
    widgetOf(window)->resize(420, 320);
  });
  serveWindowSystemUntil(steadyNowUs() + 40'000);
  // The layer may serve Qt during the wait but has to hold back the messages. The pump afterwards
  // must deliver each of them once, so nothing is lost or doubled.
  EXPECT_TRUE(received.empty());
  pumpMessages(window, table);
  EXPECT_EQ(countOf(WM_SIZE), 1);
  EXPECT_EQ(drawRequests().size(), 1U);
}

TEST_F(WindowLayer, QuitEndsTheLoopWithItsCode) {
  PostQuitMessage(3);
  int exitCode = -1;
  // PostQuitMessage only queues WM_QUIT. The pump stops when it meets it, returns false and passes
  // on the 3 that the message carries in wParam.
  EXPECT_FALSE(pumpMessages(window, table, &exitCode));
  EXPECT_EQ(exitCode, 3);
}

} // namespace
