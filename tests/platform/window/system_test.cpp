// The window system as a whole: the system font, the screen, cursors and TEXT resources.
#include "platform/gdi/gdi_probes.h"
#include "platform/module/module_probes.h"
#include "platform/window/window.h"
#include "tests/platform/window/window_test_support.h"

#include <QApplication>
#include <QCursor>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(SystemFont, IsDejaVuSansAtNinePoints) {
  const QFontInfo font(QApplication::font());
  EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(font.pointSize(), 9);
  EXPECT_TRUE(font.exactMatch());
}

TEST(SystemFont, MetricsAndExtentsComeFromIt) {
  HDC dc = GetDC(nullptr);
  TEXTMETRIC metrics;
  ASSERT_TRUE(GetTextMetrics(dc, &metrics));
  // At 96 dots per inch, as the offscreen screen has.
  EXPECT_EQ(metrics.tmAveCharWidth, 6);
  EXPECT_EQ(metrics.tmHeight + metrics.tmExternalLeading, 14);
  const DWORD one = GetTextExtent(dc, "W  ", 1);
  const DWORD three = GetTextExtent(dc, "W  ", 3);
  EXPECT_EQ(HIWORD(static_cast<LPARAM>(one)), metrics.tmHeight);
  // Blanks count, trailing ones too.
  EXPECT_GT(LOWORD(static_cast<LPARAM>(three)), LOWORD(static_cast<LPARAM>(one)));
  const int before = liveDeviceContexts();
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(liveDeviceContexts(), before - 1);
}

TEST(SystemMetrics, ScreenSizeInDevicePixels) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen.width());
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), screen.height());
  EXPECT_GT(GetSystemMetrics(SM_CYCAPTION), 0);
  EXPECT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
}

TEST(Cursors, WaitAndArrow) {
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(wait, nullptr);
  SetCursor(wait);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_EQ(SetCursor(arrow), wait);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(TextResources, TheHelpTextsAreByteExact) {
  struct Case {
    const char *name;
    int lines;
    const char *firstLineEnd; // the last characters of line 1, blanks included
  };
  const Case cases[] = {
      {"IntroText", 12, "musical fragments"},
      {"KeysText", 14, "keyboard.  "},
      {"MIDIText", 18, "interface "},
      {"ScoreText", 14, "scorecard:"},
  };
  for (const Case &c : cases) {
    HRSRC found = FindResource(testInstance(), c.name, "TEXT");
    ASSERT_NE(found, nullptr) << c.name;
    HGLOBAL loaded = LoadResource(testInstance(), found);
    const std::string text(LockResource(loaded), SizeofResource(testInstance(), found));
    GlobalUnlock(loaded);
    const std::size_t end = text.find('\\');
    ASSERT_NE(end, std::string::npos) << c.name;
    EXPECT_EQ(text.find('\\', end + 1), std::string::npos) << c.name;
    int crlf = 0;
    for (std::size_t at = text.find("\r\n"); at < end; at = text.find("\r\n", at + 2))
      ++crlf;
    EXPECT_EQ(crlf, c.lines) << c.name;
    EXPECT_EQ(text.substr(end - 2, 2), "\r\n") << c.name;
    const std::string first = text.substr(0, text.find("\r\n"));
    EXPECT_TRUE(first.ends_with(c.firstLineEnd)) << c.name << ": [" << first << "]";
    EXPECT_EQ(first.find('\n'), std::string::npos);
    EXPECT_TRUE(FreeResource(loaded));
  }
  EXPECT_EQ(liveResources(), 0);
  EXPECT_EQ(FindResource(testInstance(), "IntroText", "BITMAP"), nullptr);
  EXPECT_EQ(FindResource(testInstance(), "NoText", "TEXT"), nullptr);
}

TEST(Resources, MenusAcceleratorsBitmapsAndTheIconLoadByName) {
  EXPECT_NE(LoadMenu(testInstance(), "AurelMenu"), nullptr);
  EXPECT_NE(LoadMenu(testInstance(), "ScoreMenu"), nullptr);
  EXPECT_EQ(LoadMenu(testInstance(), "NoMenu"), nullptr);
  EXPECT_NE(LoadAccelerators(testInstance(), "Accelerators"), nullptr);
  EXPECT_EQ(LoadAccelerators(testInstance(), "NoAccelerators"), nullptr);
  EXPECT_NE(LoadIcon(testInstance(), "aurel"), nullptr);
  const char *names[] = {"FullNote", "Sharp", "Flat", "Natural", "Treble", "Alto", "Bass"};
  for (const char *name : names) {
    HBITMAP bitmap = LoadBitmap(testInstance(), name);
    ASSERT_NE(bitmap, nullptr) << name;
    EXPECT_TRUE(DeleteObject(bitmap));
  }
  EXPECT_EQ(LoadBitmap(testInstance(), "NoBitmap"), nullptr);
}

} // namespace
