// What only the tests look at: the Qt widgets behind the handles, for tests that drive them
// with real events, and the state of menus. The program never includes this header.
#pragma once

#include "platform/window/window.h"

#include <cstdint>
#include <string>
#include <vector>

class QWidget;
class QMenuBar;

// The frame of a top-level window, or the control itself; null for a dead handle.
QWidget *widgetOf(HWND window);
// A top-level window's client area, where its controls sit.
QWidget *clientOf(HWND window);
// The menu bar of a top-level window, null without a menu.
QMenuBar *menuBarOf(HWND window);
// The pixels of an owner-drawn button as last drawn (width x height bytes, 0 black, 255 white).
const std::uint8_t *ownerDrawPixels(HWND window, int *width, int *height);
// The window whose widget (or one of its parents) this is.
HWND windowOfWidget(QWidget *widget);
// MF_CHECKED or MF_UNCHECKED for the item with that command id, -1 when there is none.
int GetMenuState(HMENU menu, UINT id);

// One TextOut of a top-level window's last painting, in the order painted.
struct PaintedTextProbe {
  int x;
  int y;
  std::string text;
};
std::vector<PaintedTextProbe> paintedTextsOf(HWND window);
// Dialogs: the innermost open dialog (null when none is open), how many of its messages
// wait for its modal loop, and how many procedure instances have not been freed.
HWND activeDialog();
int pendingDialogMessages();
int liveProcInstances();
