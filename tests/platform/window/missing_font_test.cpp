// Without the system font the window system says on stderr which font is missing and which
// package brings it, once, when the first window comes up. A program of its own: the fonts
// the machine has are hidden from it before the window system starts.
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

TEST(SystemFont, AMissingFontIsNamedWithItsPackage) {
  // A font configuration without a single font directory.
  char path[] = "/tmp/aurelophon-fonts-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string config = "<?xml version=\"1.0\"?><fontconfig></fontconfig>\n";
  ASSERT_EQ(write(fd, config.data(), config.size()), static_cast<ssize_t>(config.size()));
  close(fd);
  setenv("FONTCONFIG_FILE", path, 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);

  testing::internal::CaptureStderr();
  int argc = 1;
  char name[] = "missing_font_test";
  char *argv[] = {name, nullptr};
  startWindowSystem(argc, argv);
  WNDCLASS c;
  c.lpfnWndProc = DefWindowProc;
  c.lpszClassName = "FontWClass";
  ASSERT_TRUE(RegisterClass(&c));
  for (int i = 0; i < 2; ++i) {
    HWND window = CreateWindow("FontWClass", "Font", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    DestroyWindow(window);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  stopWindowSystem();
  std::remove(path);

  const std::string message =
      "aurelophon: the font DejaVu Sans is missing; it comes with the package fonts-dejavu-core\n";
  const std::size_t at = said.find(message);
  EXPECT_NE(at, std::string::npos) << said;
  EXPECT_EQ(said.find(message, at + 1), std::string::npos) << "said more than once: " << said;
}

} // namespace
