// Top-level windows that paint text: when WM_PAINT comes, what a painting shows on screen and
// what it offers to assistive technology; a focused push button pressed with Enter.
#include "platform/clock/real_clock.h"
#include "platform/gdi/gdi_probes.h"
#include "platform/window/window.h"
#include "platform/window/window_probes.h"
#include "tests/platform/window/window_test_support.h"

#include <QAccessible>
#include <QImage>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives a real top-level window whose procedure paints whatever the globals here hold, then
// checks paint counts, pixels and the text offered to assistive technology. A test changes
// `toPaint` or `boxColour`, invalidates the window and calls `pumpMessages`, which is where
// WM_PAINT reaches `paintingProc`. The procedure is a plain function without access to the
// fixture, so the two share these globals, and `SetUp` puts them back before each test.
struct Text {
  int x;
  int y;
  std::string text;
};

// What the procedure paints on its next WM_PAINT, and how often it was asked.
std::vector<Text> toPaint;
int paints = 0;
// The wParam of each WM_COMMAND in order of arrival, kept whole so that a test compares the
// complete value.
std::vector<WPARAM> commands;
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);
COLORREF boxColour = red;

LRESULT paintingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND)
    commands.push_back(wParam);
  if (message != WM_PAINT)
    return DefWindowProc(window, message, wParam, lParam);
  ++paints;
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  // Both colours are set at each painting, because a new context starts with the COLOR_WINDOW
  // background rather than the last one used.
  SetBkColor(dc, boxColour);
  SetTextColor(dc, blue);
  // The length is passed explicitly, so blanks at the end of a text widen its box too.
  for (const Text &t : toPaint)
    TextOut(dc, t.x, t.y, t.text.data(), static_cast<int>(t.text.size()));
  EndPaint(window, &paint);
  return 0;
}

class Painting : public testing::Test {
protected:
  // Runs once for the suite, since registering the same class name a second time fails.
  static void SetUpTestSuite() {
    WNDCLASS c;
    c.style = CS_HREDRAW | CS_VREDRAW;
    c.lpfnWndProc = paintingProc;
    c.hInstance = testInstance();
    c.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    c.lpszClassName = "PaintWClass";
    ASSERT_TRUE(RegisterClass(&c));
  }

  void SetUp() override {
    // The last two texts share y 28, so they form one line when the painting is read as text.
    toPaint = {{10, 14, "First line  "}, {10, 28, "Label:"}, {200, 28, "    7  "}};
    boxColour = red;
    paints = 0;
    commands.clear();
    // Made without WS_VISIBLE: each test decides when, or whether, the window is shown.
    window = CreateWindow("PaintWClass", "Paint", WS_POPUP | WS_CAPTION | WS_SYSMENU, 40, 40, 300,
                          120, nullptr, nullptr, testInstance(), nullptr);
    ASSERT_NE(window, nullptr);
  }

  void TearDown() override {
    DestroyWindow(window);
    // Takes what is still queued after the destruction, so that it does not run into the next
    // test.
    pumpMessages();
  }

  HWND window = nullptr;
};

TEST_F(Painting, PaintComesFromTheLoopOnceShownAndAfterEachInvalidation) {
  pumpMessages();
  EXPECT_EQ(paints, 0); // not shown yet
  ShowWindow(window, SW_SHOWNORMAL);
  EXPECT_EQ(paints, 0); // from the loop, not from ShowWindow
  pumpMessages();
  EXPECT_EQ(paints, 1);
  pumpMessages();
  EXPECT_EQ(paints, 1);
  // Two invalidations with no loop between them merge into one painting: the count goes from 1 to
  // 2, not 3.
  InvalidateRect(window, nullptr, false);
  InvalidateRect(window, nullptr, false);
  pumpMessages();
  EXPECT_EQ(paints, 2);
  // A hidden window is painted once it is shown again.
  ShowWindow(window, SW_HIDE);
  InvalidateRect(window, nullptr, false);
  pumpMessages();
  EXPECT_EQ(paints, 2);
  ShowWindow(window, SW_SHOWNORMAL);
  pumpMessages();
  EXPECT_EQ(paints, 3);
}

TEST_F(Painting, NoPaintDuringAWaitTheLastPaintingStaysOnScreen) {
  ShowWindow(window, SW_SHOWNORMAL);
  pumpMessages();
  paints = 0;
  // Both timers fire inside the 40 ms wait, the invalidation at 2 ms and the grab at 10 ms, so the
  // picture is taken while a new painting is owed.
  QTimer::singleShot(2, [this] { InvalidateRect(window, nullptr, false); });
  QImage during;
  QTimer::singleShot(10, [this, &during] { during = clientOf(window)->grab().toImage(); });
  serveWindowSystemUntil(steadyNowUs() + 40'000);
  EXPECT_EQ(paints, 0);
  ASSERT_FALSE(during.isNull());
  EXPECT_EQ(during.pixelColor(11, 15), QColor(255, 0, 0)); // the box behind "First line"
  pumpMessages();
  EXPECT_EQ(paints, 1);
}

// Each new painting reaches the screen where it differs from the one before, and the screen
// then shows what painting the whole window would.
TEST_F(Painting, TheScreenFollowsEachNewPainting) {
  ShowWindow(window, SW_SHOWNORMAL);
  pumpMessages();
  struct NewPainting {
    std::vector<Text> texts;
    COLORREF box;
  };
  // Each painting starts from the screen the one before left, so the order matters: one digit
  // changes, then only the colour, then texts shrink or go and their old boxes must give way to
  // the background, then texts move, and at last nothing is left.
  const NewPainting paintings[] = {
      {{{10, 14, "First line  "}, {10, 28, "Label:"}, {200, 28, "    8  "}}, red},
      {{{10, 14, "First line  "}, {10, 28, "Label:"}, {200, 28, "    8  "}}, blue},
      {{{10, 14, "First"}, {10, 28, "Label:"}}, red},
      {{{12, 16, "Wide text, moved"}, {10, 28, "Label:"}, {150, 60, "new"}}, red},
      {{}, red},
  };
  for (const NewPainting &painting : paintings) {
    SCOPED_TRACE(&painting - paintings);
    toPaint = painting.texts;
    boxColour = painting.box;
    InvalidateRect(window, nullptr, false);
    pumpMessages();
    // Lets Qt carry the repaint to the screen before the screen is read.
    QCoreApplication::processEvents();
    QWidget *frame = widgetOf(window);
    QWidget *client = clientOf(window);
    // This reads what the screen holds, cut down to the client area, while `grab` below renders
    // the widget afresh. Both are brought to one pixel format so that only the picture decides.
    const QImage shown = frame->screen()
                             ->grabWindow(frame->winId())
                             .toImage()
                             .copy(QRect(client->mapTo(frame, QPoint()), client->size()))
                             .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, client->grab().toImage().convertToFormat(QImage::Format_RGB32));
  }
}

TEST_F(Painting, TheTextsAreDrawnOnTheirBoxesInTheSystemFont) {
  ShowWindow(window, SW_SHOWNORMAL);
  pumpMessages();
  const QImage shown = clientOf(window)->grab().toImage();
  // The length 12 includes the two blanks at the end; the result packs the width in the low word
  // and the height in the high word.
  const DWORD extent = GetTextExtent(nullptr, "First line  ", 12);
  const int width = LOWORD(static_cast<LPARAM>(extent));
  const int height = HIWORD(static_cast<LPARAM>(extent));
  bool inked = false;
  for (int y = 14; y < 14 + height; ++y)
    for (int x = 10; x < 10 + width; ++x) {
      const QColor c = shown.pixelColor(x, y);
      ASSERT_EQ(c.green(), 0) << x << "," << y; // only red box and blue ink, blended
      // One pixel of unblended blue proves that letters were drawn, not just the box.
      inked = inked || c == QColor(0, 0, 255);
    }
  EXPECT_TRUE(inked);
  // Outside the boxes, the class background.
  const COLORREF background = GetSysColor(COLOR_WINDOW);
  // The point lies left of and above every box, as the texts start at x 10 and y 14. A COLORREF
  // keeps red in its lowest byte, then green, then blue.
  EXPECT_EQ(shown.pixelColor(5, 5),
            QColor(static_cast<int>(background & 0xFF), static_cast<int>((background >> 8) & 0xFF),
                   static_cast<int>((background >> 16) & 0xFF)));
  const std::vector<PaintedTextProbe> texts = paintedTextsOf(window);
  // The probe lists the texts in drawing order with their blanks, unlike the offered lines.
  ASSERT_EQ(texts.size(), 3U);
  EXPECT_EQ(texts[2].x, 200);
  EXPECT_EQ(texts[2].text, "    7  ");
}

// The painting is one read-only text, a line for each height (its texts left to right, one
// blank between them, none at the end), which follows every new painting; the lines that
// change are announced once.
TEST_F(Painting, ThePaintingIsOfferedAsOneTextAndItsChangesAreAnnounced) {
  ShowWindow(window, SW_SHOWNORMAL);
  pumpMessages();
  EXPECT_EQ(offeredLines(window), (std::vector<std::string>{"First line", "Label: 7"}));
  QAccessibleInterface *client = QAccessible::queryAccessibleInterface(clientOf(window));
  QAccessibleInterface *text = client->child(0);
  ASSERT_NE(text->textInterface(), nullptr);
  EXPECT_TRUE(text->state().readOnly);
  EXPECT_TRUE(text->state().focusable);
  EXPECT_EQ(text->rect().topLeft() - clientOf(window)->mapToGlobal(QPoint(0, 0)), QPoint(10, 14));
  // Walks the children anew at each call, so it also finds notices added since the last one.
  const auto notices = [client] {
    std::vector<std::string> names;
    for (int i = 0; i < client->childCount(); ++i)
      if (client->child(i)->role() == QAccessible::Notification)
        names.push_back(client->child(i)->text(QAccessible::Name).toStdString());
    return names;
  };
  EXPECT_TRUE(notices().empty()) << "a first painting is no change";

  // The number is drawn before its label, yet x 10 sorts ahead of x 200 and gives "Count: 12345".
  // "First line" without its blanks reads as before, so it is not announced; the line at y 28
  // becomes empty and is not announced either.
  toPaint = {{200, 42, "12345"}, {10, 42, "Count:"}, {10, 14, "First line"}, {10, 28, ""}};
  InvalidateRect(window, nullptr, false);
  pumpMessages();
  EXPECT_EQ(offeredLines(window), (std::vector<std::string>{"First line", "", "Count: 12345"}));
  EXPECT_EQ(notices(), std::vector<std::string>{"Count: 12345"});
}

TEST_F(Painting, TextOutDrawsOnlyOnAPaintingsContext) {
  HDC dc = GetDC(window);
  EXPECT_FALSE(TextOut(dc, 0, 0, "x", 1));
  ReleaseDC(window, dc);
  PAINTSTRUCT paint;
  HDC painting = BeginPaint(window, &paint);
  ASSERT_NE(painting, nullptr);
  EXPECT_EQ(paint.hdc, painting);
  EXPECT_TRUE(TextOut(painting, 0, 0, "x", 1));
  // SetBkColor returns the colour it replaces: first the initial window colour, then the red just
  // set.
  EXPECT_EQ(SetBkColor(painting, red), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(SetBkColor(painting, blue), red);
  // Compared as a difference, so other live contexts do not matter.
  const int contexts = liveDeviceContexts();
  EndPaint(window, &paint);
  EXPECT_EQ(liveDeviceContexts(), contexts - 1);
  // The variable still holds the old handle, which must be refused once EndPaint has ended the
  // painting.
  EXPECT_FALSE(TextOut(painting, 0, 0, "x", 1));
}

TEST_F(Painting, EnterOrSpacePressesTheFocusedButton) {
  HWND button = CreateWindow("Button", "Close", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 60, 80,
                             24, window, 7, testInstance(), nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  SetFocus(button);
  // The key clicks need the window active, or the focused button might not receive them.
  ASSERT_TRUE(QTest::qWaitForWindowActive(widgetOf(window)));
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    // Cleared for each key, so the comparison also fails if one press sends two commands.
    commands.clear();
    QTest::keyClick(widgetOf(button), key);
    pumpMessages();
    EXPECT_EQ(commands, std::vector<WPARAM>{7}) << key;
  }
}

TEST_F(Painting, BringWindowToTopActivatesAShownWindow) {
  HWND other = CreateWindow("PaintWClass", "Other", WS_POPUP | WS_CAPTION | WS_SYSMENU, 80, 80, 200,
                            100, nullptr, nullptr, testInstance(), nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  // Shown last and waited for, so that `window` is surely not the active one when it is brought to
  // the top.
  ShowWindow(other, SW_SHOWNORMAL);
  ASSERT_TRUE(QTest::qWaitForWindowActive(widgetOf(other)));
  EXPECT_TRUE(BringWindowToTop(window));
  EXPECT_TRUE(QTest::qWaitForWindowActive(widgetOf(window)));
  EXPECT_FALSE(BringWindowToTop(nullptr));
  // `TearDown` destroys only the fixture's own window.
  DestroyWindow(other);
}

} // namespace
