// What reaches the screen of a window with owner-drawn buttons, pixel for pixel: each button
// as its owner drew it and the background around the buttons, in a small window and in one
// whose backing store is written past the processor's caches.
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "platform/window/window_probes.h"
#include "tests/platform/window/window_test_support.h"

#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace {

int pattern = 0;           // which picture the owner draws next
bool drawsNothing = false; // the owner leaves its buttons white

// Lines that start and end at every offset from a cache line, and differ with each pattern.
LRESULT patternProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_DRAWITEM)
    return DefWindowProc(window, message, wParam, lParam);
  const auto *item = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
  if (drawsNothing)
    return 0;
  const int width = item->rcItem.right;
  const int height = item->rcItem.bottom;
  HGDIOBJ previous = SelectObject(item->hDC, GetStockObject(BLACK_PEN));
  for (int y = pattern % 3; y < height; y += 3) {
    MoveTo(item->hDC, (y * 5 + pattern) % 23, y);
    LineTo(item->hDC, width - (y * 3 + pattern) % 29, y);
  }
  for (int x = pattern % 7; x < width; x += 11) {
    MoveTo(item->hDC, x, 1 + x % 3);
    LineTo(item->hDC, x, height - 1 - x % 5);
  }
  SelectObject(item->hDC, previous);
  return 0;
}

struct WindowSize {
  const char *name;
  int width;
  int height;
};

void PrintTo(const WindowSize &size, std::ostream *out) {
  *out << size.width << " x " << size.height;
}

class BackingStore : public testing::TestWithParam<WindowSize> {
protected:
  static void SetUpTestSuite() {
    WNDCLASS c;
    c.lpfnWndProc = patternProc;
    c.hbrBackground = GetStockBrush(WHITE_BRUSH);
    c.hInstance = testInstance();
    c.lpszClassName = "PatternWClass";
    RegisterClass(&c);
  }

  void SetUp() override {
    pattern = 0;
    drawsNothing = false;
    const int width = GetParam().width;
    const int height = GetParam().height;
    window = CreateWindow("PatternWClass", "Pixels", WS_OVERLAPPEDWINDOW, 0, 0, width, height,
                          nullptr, nullptr, testInstance(), nullptr);
    // At odd places and of odd sizes; the second lies over the right part of the first.
    const RECT places[] = {
        {13, 17, static_cast<std::int16_t>(13 + width * 2 / 5 + 3),
         static_cast<std::int16_t>(17 + height / 2 + 1)},
        {static_cast<std::int16_t>(width / 3 + 1), static_cast<std::int16_t>(height / 4),
         static_cast<std::int16_t>(width * 3 / 5 + 7), static_cast<std::int16_t>(height * 3 / 5)},
        {static_cast<std::int16_t>(width * 2 / 3 + 5), 9, static_cast<std::int16_t>(width - 21),
         static_cast<std::int16_t>(height * 2 / 3)},
    };
    for (const RECT &r : places)
      buttons.push_back(CreateWindow(
          "Button", nullptr, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r.left, r.top, r.right - r.left,
          r.bottom - r.top, window, static_cast<int>(buttons.size()) + 1, testInstance(), nullptr));
    ShowWindow(window, SW_SHOWNORMAL);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widgetOf(window)));
    pumpMessages();
    QCoreApplication::processEvents();
  }

  void TearDown() override {
    DestroyWindow(window);
    pumpMessages();
  }

  // The client area as it should look: white, and each button's pixels where it lies, the
  // later ones over the earlier.
  QImage expected() const {
    QWidget *client = clientOf(window);
    QImage image(client->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    for (HWND b : buttons) {
      int width = 0, height = 0;
      const std::uint8_t *pixels = ownerDrawPixels(b, &width, &height);
      const QPoint at = widgetOf(b)->pos();
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          image.setPixel(at.x() + x, at.y() + y, pixels[y * width + x] == 0 ? 0xFF000000u : ~0u);
    }
    return image;
  }

  // The client area on screen.
  QImage shown() const {
    QWidget *frame = widgetOf(window);
    QWidget *client = clientOf(window);
    const QImage whole = frame->screen()->grabWindow(frame->winId()).toImage();
    return whole.copy(QRect(client->mapTo(frame, QPoint()), client->size()))
        .convertToFormat(QImage::Format_RGB32);
  }

  // Counts the pixels that differ, naming the first.
  static void expectAlike(const QImage &actual, const QImage &wanted) {
    ASSERT_EQ(actual.size(), wanted.size());
    int wrong = 0;
    QPoint first;
    for (int y = 0; y < wanted.height(); ++y)
      for (int x = 0; x < wanted.width(); ++x)
        if (actual.pixel(x, y) != wanted.pixel(x, y) && wrong++ == 0)
          first = QPoint(x, y);
    EXPECT_EQ(wrong, 0) << "the first at " << first.x() << ", " << first.y();
  }

  HWND window = nullptr;
  std::vector<HWND> buttons;
};

TEST_P(BackingStore, TheScreenShowsEveryPixelAsDrawn) {
  SCOPED_TRACE("the first drawing");
  expectAlike(shown(), expected());

  // A whole repaint after new drawings of every button.
  pattern = 1;
  InvalidateRect(window, nullptr, false);
  UpdateWindow(window);
  expectAlike(shown(), expected());

  // The first button drawn anew beneath the second, which keeps its picture.
  pattern = 2;
  InvalidateRect(buttons[0], nullptr, false);
  UpdateWindow(window);
  expectAlike(shown(), expected());

  // The last button moved away leaves the background where it was.
  const QRect last = widgetOf(buttons[2])->geometry();
  MoveWindow(buttons[2], last.x() + 40, last.y() + last.height() / 2, last.width() - 40,
             last.height() / 2, true);
  UpdateWindow(window);
  expectAlike(shown(), expected());
}

// A button of another size keeps nothing of its drawing before: left white there, then drawn
// as it was before the resize, it shows that picture whole again.
TEST_P(BackingStore, AResizedButtonKeepsNothingOfItsDrawingBefore) {
  const QRect first = widgetOf(buttons[0])->geometry();
  const QSize sizes[] = {{first.width(), first.height() + 11},
                         {first.width() + 53, first.height() - 29},
                         {first.width() / 2, first.height() / 3}};
  for (const QSize &size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
    drawsNothing = true;
    MoveWindow(buttons[0], first.x(), first.y(), size.width(), size.height(), true);
    UpdateWindow(window);
    int width = 0, height = 0;
    const std::uint8_t *pixels = ownerDrawPixels(buttons[0], &width, &height);
    ASSERT_EQ(QSize(width, height), size);
    EXPECT_EQ(std::count(pixels, pixels + width * height, 255), width * height);
    expectAlike(shown(), expected());
    drawsNothing = false;
    InvalidateRect(buttons[0], nullptr, false);
    UpdateWindow(window);
    expectAlike(shown(), expected());
  }
}

// A device that is not a 32-bit image gets the same picture through the painter.
TEST_P(BackingStore, AnotherDeviceGetsTheSamePicture) {
  QImage other(clientOf(window)->size(), QImage::Format_RGB16);
  other.fill(Qt::red);
  clientOf(window)->render(&other);
  expectAlike(other.convertToFormat(QImage::Format_RGB32), expected());
}

// 2600 x 1700 is a backing store above the size that is written past the caches.
INSTANTIATE_TEST_SUITE_P(Sizes, BackingStore,
                         testing::Values(WindowSize{"Small", 400, 300},
                                         WindowSize{"Large", 2600, 1700}),
                         [](const testing::TestParamInfo<WindowSize> &size) {
                           return std::string(size.param.name);
                         });

} // namespace
