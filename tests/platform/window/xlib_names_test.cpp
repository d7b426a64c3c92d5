// The window layer's headers and Xlib's go into one file: the records behind the layer's
// handles do not take the names of Xlib's types.
#include <gtest/gtest.h>

#include "platform/window/window.h"
#include "platform/window/window_probes.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above it.
#include <X11/Xlib.h>

namespace {

TEST(XlibNames, TheLayersHandlesAndXlibsTypesLiveSideBySide) {
  const ::Window xWindow = 0;
  const ::Cursor xCursor = 0;
  const HWND window = nullptr;
  const HCURSOR cursor = nullptr;
  EXPECT_EQ(xWindow, xCursor);
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(cursor, nullptr);
}

} // namespace
