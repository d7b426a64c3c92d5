// What only the tests look at, and the window layer itself: the Qt widgets behind the
// handles, for tests that drive them with real events, the state of menus and controls, and
// the calls that only tests make. The program never includes this header.
#pragma once

#include "platform/window/window.h"

#include <cstdint>
#include <string>
#include <vector>

class QWidget;
class QMenuBar;

constexpr LPARAM MAKELONG(std::uint16_t low, std::uint16_t high) {
  return static_cast<LPARAM>(static_cast<std::uint32_t>(low) |
                             (static_cast<std::uint32_t>(high) << 16));
}

// Connects to the display, waits for the font configuration read at start, says once when
// the system font is missing, and readies what the first window's menu bar needs. The first
// call that needs the window system (the first wait, window, dialog, message box,
// message loop or measurement) makes it; after that it returns at once.
void finishWindowSystemStart();
// Calls the window's procedure at once and gives its result; 0 for a null or dead handle.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// GetMessage without the wait: false when no message is queued or owed (WM_QUIT included).
bool PeekMessage(MSG *message);
// The module's menu of that name, belonging to no window; null when there is none.
HMENU LoadMenu(HINSTANCE instance, const char *name);
// A menu that belongs to no window.
HMENU CreateMenu();
// A window's menu goes with the window; others go with this.
bool DestroyMenu(HMENU menu);
// BST_CHECKED or BST_UNCHECKED for a radio button or check box of the dialog.
UINT IsDlgButtonChecked(HWND dialog, int id);
// A scroll bar control's position.
int GetScrollPos(HWND window, int bar);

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
