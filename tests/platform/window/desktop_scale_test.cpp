// The desktop's scale becomes the size of the fonts, never a scaling of the pixels. A
// program of its own: the window system reads the settings when it starts.
#include "platform/window/desktop_scale.h"
#include "platform/window/window.h"
#include "platform/window/window_probes.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Each row passes its settings to desktopScaleOf as plain values, so this test leaves the
// environment alone. The "zero" row shows that a rejected Qt setting still shuts out GDK_SCALE:
// "0" beside a GDK_SCALE of "2" gives 1, not 2.
TEST(DesktopScale, QtScalesGrowTheScreensFontAndGdkScaleServesWithoutThem) {
  const struct {
    const char *name;
    // An empty optional is a variable that is not set. An empty string is a different input with
    // the same result: "" with GDK_SCALE "3" gives 3.
    std::optional<std::string> qt, screens, gdk;
    // Chooses among entries without names: index 1 of "1;1.75" gives 1.75. Named entries go by the
    // screen name instead, so "HDMI-1=1.25;DP-1=2" gives 2 for DP-1 although the index is 0.
    int screenIndex;
    double scale;
    const char *complaint;
  } cases[] = {
      {"nothing set", {}, {}, {}, 0, 1, ""},
      {"QT_SCALE_FACTOR", "2", {}, {}, 0, 2, ""},
      {"both Qt settings multiply", "1.5", "2;1", {}, 0, 3, ""},
      {"screens by position", {}, "1;1.75", {}, 1, 1.75, ""},
      {"screens by name", {}, "HDMI-1=1.25;DP-1=2", {}, 0, 2, ""},
      {"another screen's name", {}, "HDMI-1=1.25", {}, 0, 1, ""},
      {"GDK_SCALE alone", {}, {}, "2", 0, 2, ""},
      {"a Qt setting before GDK_SCALE", "1", {}, "2", 0, 1, ""},
      {"an empty setting is none", "", {}, "3", 0, 3, ""},
      {"not a number",
       "big",
       {},
       {},
       0,
       1,
       "QT_SCALE_FACTOR \"big\" is not a positive number and is left out\n"},
      {"zero",
       "0",
       {},
       "2",
       0,
       1,
       "QT_SCALE_FACTOR \"0\" is not a positive number and is left out\n"},
      {"a bad entry among good ones",
       {},
       "2;-1",
       {},
       0,
       2,
       "QT_SCREEN_SCALE_FACTORS entry \"-1\" is not a positive number and is left out\n"},
      {"GDK_SCALE takes whole numbers",
       {},
       {},
       "1.5",
       0,
       1,
       "GDK_SCALE \"1.5\" is not a positive whole number and is left out\n"},
  };
  for (const auto &c : cases) {
    // Fresh for each row, since the whole text is compared and a good row must leave it empty.
    std::string complaints;
    EXPECT_EQ(desktopScaleOf({c.qt, c.screens, c.gdk}, c.screenIndex, "DP-1", complaints), c.scale)
        << c.name;
    EXPECT_EQ(complaints, c.complaint) << c.name;
  }
}

// As Xft.dpi 192 makes 9 points 24 pixels, so QT_SCALE_FACTOR=2 on a 96-dpi screen.
TEST(DesktopScale, AScaleFactorOfTwoMakesTheFontOfA192DpiScreenInDevicePixels) {
  // Both variables must be in place before startWindowSystem; the offscreen platform needs no
  // display.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_SCALE_FACTOR", "2", 1);
  int argc = 1;
  char name[] = "desktop_scale_test";
  char *argv[] = {name, nullptr};
  startWindowSystem(argc, argv);
  finishWindowSystemStart();
  EXPECT_EQ(std::getenv("QT_SCALE_FACTOR"), nullptr) << "left for Qt to scale the pixels";
  EXPECT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
  // Qt's own resolution stays at 96; the doubling appears only in GetDeviceCaps, as 96 * 2 = 192.
  EXPECT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 96.0);

  HDC dc = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 192);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 192);
  TEXTMETRIC metrics;
  ASSERT_TRUE(GetTextMetrics(dc, &metrics));
  QFont at192(QStringLiteral("DejaVu Sans"));
  // 9 points at 192 dpi are 9 * 192 / 72 = 24 pixels. A size in pixels does not depend on the
  // screen's 96 dpi.
  at192.setPixelSize(24);
  const QFontMetrics expected(at192);
  EXPECT_EQ(metrics.tmHeight, expected.height());
  EXPECT_EQ(metrics.tmAveCharWidth, expected.averageCharWidth());
  ReleaseDC(nullptr, dc);
  // The controls beside the text grow with it: a radio circle as at 192 dpi.
  const auto *scaled = qobject_cast<const QProxyStyle *>(QApplication::style());
  ASSERT_NE(scaled, nullptr);
  // A second instance of the base style, without the proxy around it, supplies the unscaled sizes
  // to compare with.
  const std::unique_ptr<QStyle> unscaled(QStyleFactory::create(scaled->baseStyle()->name()));
  ASSERT_NE(unscaled, nullptr);
  for (QStyle::PixelMetric metric :
       {QStyle::PM_ExclusiveIndicatorWidth, QStyle::PM_IndicatorHeight, QStyle::PM_ScrollBarExtent})
    EXPECT_EQ(QApplication::style()->pixelMetric(metric), 2 * unscaled->pixelMetric(metric))
        << metric;
  stopWindowSystem();
}

} // namespace
