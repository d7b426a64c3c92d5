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

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

TEST(SystemFont, IsDejaVuSansAtNinePoints) {
  const QFontInfo font(QApplication::font());
  EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(font.pointSize(), 9);
  EXPECT_TRUE(font.exactMatch());
}

// The extent packs two numbers into one DWORD, the height in its high word and the width in its
// low word, which is why both results are taken apart with HIWORD and LOWORD below.
TEST(SystemFont, MetricsAndExtentsComeFromIt) {
  HDC dc = GetDC(nullptr);
  TEXTMETRIC metrics;
  ASSERT_TRUE(GetTextMetrics(dc, &metrics));
  // At 96 dots per inch, as the offscreen screen has.
  EXPECT_EQ(metrics.tmAveCharWidth, 6);
  EXPECT_EQ(metrics.tmHeight + metrics.tmExternalLeading, 14);
  // The count, not the end of the string, decides what is measured: 1 takes the W alone, 3 takes
  // the W and both blanks. Any extra width in the second result can therefore come only from the
  // blanks.
  const DWORD one = GetTextExtent(dc, "W  ", 1);
  const DWORD three = GetTextExtent(dc, "W  ", 3);
  EXPECT_EQ(HIWORD(static_cast<LPARAM>(one)), metrics.tmHeight);
  // Blanks count, trailing ones too.
  EXPECT_GT(LOWORD(static_cast<LPARAM>(three)), LOWORD(static_cast<LPARAM>(one)));
  // The count is compared with its value just before the release rather than with zero, so
  // contexts held elsewhere don't disturb the check.
  const int before = liveDeviceContexts();
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(liveDeviceContexts(), before - 1);
}

TEST(SystemMetrics, ScreenSizeInDevicePixels) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen.width());
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), screen.height());
  EXPECT_GT(GetSystemMetrics(SM_CYCAPTION), 0);
  // Qt gives the geometry in logical pixels and GetSystemMetrics is expected to give device
  // pixels. The two sizes above can be equal only while the ratio is 1.0.
  EXPECT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
}

TEST(Cursors, WaitAndArrow) {
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(wait, nullptr);
  // The wait cursor is expected as Qt's application-wide override cursor, and the arrow as the
  // absence of one. SetCursor gives back the cursor it replaces, so the second call must return
  // wait.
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
    std::map<int, int> trailingBlanks; // line number: blanks at its end; none elsewhere
    std::vector<std::string> wording;  // kept as shipped
  };
  const Case cases[] = {
      {"IntroText", 12, {}, {"Otherwise is uses the system speaker"}},
      {"KeysText", 14, {{1, 2}, {2, 1}, {6, 1}, {7, 2}, {9, 1}}, {"Repeat Etc."}},
      {"MIDIText",
       18,
       {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {12, 1}, {15, 1}, {16, 1}, {17, 1}},
       {"explicitely select", "\"note-on/note-off \"commands,"}},
      {"ScoreText", 14, {}, {"retains its values"}},
  };
  for (const Case &c : cases) {
    HRSRC found = FindResource(testInstance(), c.name, "TEXT");
    ASSERT_NE(found, nullptr) << c.name;
    HGLOBAL loaded = LoadResource(testInstance(), found);
    // The length comes from SizeofResource, so the string takes in the bytes after the backslash
    // too, and a second backslash there would be found.
    const std::string text(LockResource(loaded), SizeofResource(testInstance(), found));
    GlobalUnlock(loaded);
    // A single backslash ends each text. The CR LF required right before it means that the last
    // line is closed like the others.
    const std::size_t end = text.find('\\');
    ASSERT_NE(end, std::string::npos) << c.name;
    EXPECT_EQ(text.find('\\', end + 1), std::string::npos) << c.name;
    EXPECT_EQ(text.substr(end - 2, 2), "\r\n") << c.name;
    // Lines end in CR LF and nowhere else; their blanks at the end are as shipped.
    const std::string body = text.substr(0, end);
    // These two counts and the number of pairs found by the loop must all agree. With 12 CRs, 12
    // LFs and 12 CR LF pairs in IntroText, no CR or LF can stand alone.
    EXPECT_EQ(std::count(body.begin(), body.end(), '\r'), c.lines) << c.name;
    EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), c.lines) << c.name;
    int line = 0;
    for (std::size_t at = 0, cr; (cr = body.find("\r\n", at)) != std::string::npos; at = cr + 2) {
      ++line;
      const std::string content = body.substr(at, cr - at);
      // For "Etc.  " the last character kept is at index 3, so 6 - 4 = 2 blanks are counted. An
      // empty or wholly blank line gives npos, and then its full length counts as blanks.
      const std::size_t kept = content.find_last_not_of(' ');
      const int blanks =
          static_cast<int>(content.size() - (kept == std::string::npos ? 0 : kept + 1));
      const auto expected = c.trailingBlanks.find(line);
      EXPECT_EQ(blanks, expected != c.trailingBlanks.end() ? expected->second : 0)
          << c.name << " line " << line << ": [" << content << "]";
    }
    EXPECT_EQ(line, c.lines) << c.name;
    for (const std::string &words : c.wording)
      EXPECT_NE(body.find(words), std::string::npos) << c.name << ": " << words;
    EXPECT_TRUE(FreeResource(loaded));
  }
  EXPECT_EQ(liveResources(), 0);
  // The type is part of the lookup: a name that exists as TEXT must not be found as a BITMAP.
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
