// The window system the program is written against: classes, windows with procedures,
// messages and the message loop, controls, menus, accelerators, message boxes, cursors and
// the system font. Pixels are device pixels. One thread: everything here runs on the
// program's logic thread, inside the message loop or the procedures it calls.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/module/module.h"

#include <cstdint>

// The records behind the handles. Named apart from Xlib's Window and Cursor, so that a file
// of the window layer may include its headers beside this one.
struct WindowRecord;
struct Menu;
struct AcceleratorTable;
struct Brush;
struct CursorRecord;
struct Icon;
using HWND = WindowRecord *;
using HMENU = Menu *;
using HACCEL = const AcceleratorTable *;
using HBRUSH = const Brush *;
using HCURSOR = const CursorRecord *;
using HICON = const Icon *;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG = std::intptr_t; // a window word: wide enough for a whole window handle
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

constexpr std::uint16_t LOWORD(LPARAM value) {
  return static_cast<std::uint16_t>(value & 0xFFFF);
}
constexpr std::uint16_t HIWORD(LPARAM value) {
  return static_cast<std::uint16_t>((value >> 16) & 0xFFFF);
}

// Messages.
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_SIZE = 0x0005; // lParam: client width (low word), height (high word)
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_DRAWITEM = 0x002B; // lParam: a DRAWITEMSTRUCT *
inline constexpr UINT WM_KEYDOWN = 0x0100;  // wParam: a key without a character
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;     // wParam: the character typed
inline constexpr UINT WM_COMMAND = 0x0111;  // wParam: the command or control id
inline constexpr UINT WM_INITMENU = 0x0116; // wParam: the HMENU entered
inline constexpr UINT WM_CTLCOLOR = 0x0019;

// Window and control styles.
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
// A top-level window without a sizing border keeps the size it was made with; the boxes put
// minimise and maximise buttons on its title bar.
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_OWNERDRAW = 0xB;
inline constexpr DWORD SS_CENTER = 0x1;
inline constexpr UINT CS_VREDRAW = 0x1;
inline constexpr UINT CS_HREDRAW = 0x2;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWNA = 8; // show, and have an owner-drawn button drawn anew in full

// Menus.
inline constexpr UINT MF_UNCHECKED = 0x0;
inline constexpr UINT MF_CHECKED = 0x8;

// Message boxes and their answers.
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Cursors, brushes, system metrics.
inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_WAIT = 32514;
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0; // keys: the repeat count in the low word, bit 30 set for a repeat
  // Keys: the window system's own key code and modifier state, with which DispatchMessage
  // hands the key to the control it was typed into.
  std::uint32_t key = 0;
  std::uint32_t modifiers = 0;
};

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0; // window words of 4 bytes each, at offsets 0, 4, ...
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  const char *lpszMenuName = nullptr;
  const char *lpszClassName = nullptr;
};

struct TEXTMETRIC {
  std::int16_t tmHeight = 0;
  std::int16_t tmAscent = 0;
  std::int16_t tmDescent = 0;
  std::int16_t tmInternalLeading = 0;
  std::int16_t tmExternalLeading = 0;
  std::int16_t tmAveCharWidth = 0;
  std::int16_t tmMaxCharWidth = 0;
};

// Starts the window system over the process's arguments (before any other call here):
// device pixels, the system font DejaVu Sans 9 pt grown by the desktop's scale
// (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, else GDK_SCALE); argc and argv must outlive it. What
// the program does before its first wait or window runs before the connection to the display.
// stopWindowSystem undoes it.
void startWindowSystem(int &argc, char **argv);
// Destroys the windows left and ends the window system, at the program's end.
void stopWindowSystem();

// False when a class of that name exists already or the record lacks a procedure or name.
bool RegisterClass(const WNDCLASS *windowClass);
// A top-level window (parent null; menu null takes the class menu) of width x height
// including its frame, at x, y on the screen. Sends WM_CREATE before it returns; null
// when the class is unknown.
HWND CreateWindow(const char *className, const char *windowName, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                  const void *param);
// A child control ("Button", "Static") of parent with control id, at x, y of its client area.
HWND CreateWindow(const char *className, const char *windowName, DWORD style, int x, int y,
                  int width, int height, HWND parent, int id, HINSTANCE instance,
                  const void *param);
// Sends WM_DESTROY, then removes the window and its children; the handle is dead after.
bool DestroyWindow(HWND window);
// The default handling: WM_CLOSE destroys the window, everything else returns 0.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Waits for the next message, serving the window system meanwhile; false for WM_QUIT, whose
// wParam is the exit code. Key presses arrive as WM_CHAR (a character) or WM_KEYDOWN, button
// clicks and menu choices as WM_COMMAND, pending repaints as WM_PAINT last (owner-drawn
// buttons first, then top-level windows).
bool GetMessage(MSG *message, HWND window, UINT first, UINT last);
// For a WM_CHAR matching an entry of the table: sends WM_COMMAND with the entry's command
// to window and gives 1 (the message is then done); otherwise 0.
int TranslateAccelerator(HWND window, HACCEL table, MSG *message);
// Turns nothing into characters: keys arrive as WM_CHAR already. Gives false.
bool TranslateMessage(const MSG *message);
// Delivers the message: a key to the control that had the focus, others to their procedure.
LRESULT DispatchMessage(const MSG *message);
// Ends the message loop: the next GetMessage gives false with wParam exitCode.
void PostQuitMessage(int exitCode);

// Shows or hides; SW_SHOWNA on an owner-drawn button has it drawn anew in full.
bool ShowWindow(HWND window, int showCommand);
// Performs every pending repaint of the window and its children now, on screen.
void UpdateWindow(HWND window);
// Moves and sizes the window (a child within its parent's client area); with repaint, the
// window is drawn anew. A null or dead handle is ignored, as by the calls below.
void MoveWindow(HWND window, int x, int y, int width, int height, bool repaint);
// Gives true when the window was disabled before.
bool EnableWindow(HWND window, bool enable);
// Sets a window's caption, a control's text; an owner-drawn button and a scroll bar show
// none, and their text is the name a screen reader gives them.
void SetWindowText(HWND window, const char *text);
// What a screen reader says of the window after its name: an owner-drawn button's picture
// in words.
void SetWindowDescription(HWND window, const char *text);
// Makes a static text a status line: a screen reader speaks each new text of it at once.
void MarkAsStatusLine(HWND window);
// Gives the window that had the focus.
HWND SetFocus(HWND window);
// Has the window (rect null: all of it) drawn anew; owner-drawn buttons inside it, too.
void InvalidateRect(HWND window, const RECT *rect, bool erase);
// One of the window words the class gave it (cbWndExtra); 0 outside them.
LONG GetWindowLong(HWND window, int offset);
// Gives the word's previous value; offsets outside the class's words do nothing (0).
LONG SetWindowLong(HWND window, int offset, LONG value);

// The window's menu, as its class named it; null without one or for a dead handle.
HMENU GetMenu(HWND window);
// Sets or clears the check mark of the item with that command id; gives the previous state
// (MF_CHECKED or MF_UNCHECKED), -1 when no item has that id.
int CheckMenuItem(HMENU menu, UINT id, UINT check);

// The module's accelerator table and icon of that name, a system cursor (IDC_ARROW,
// IDC_WAIT); null when the module has none of that name.
HACCEL LoadAccelerators(HINSTANCE instance, const char *name);
HICON LoadIcon(HINSTANCE instance, const char *name);
HCURSOR LoadCursor(HINSTANCE instance, int id);
// Shows the cursor over the program's windows at once; gives the previous one.
HCURSOR SetCursor(HCURSOR cursor);
// Brushes for a class's background: a stock one (WHITE_BRUSH), or a system colour's.
HBRUSH GetStockBrush(int which);
HBRUSH GetSysColorBrush(int colour);

// A modal box owned by owner (may be null); gives the id of the button chosen (IDOK,
// IDCANCEL; closing the box counts as its Cancel, or as OK when it has only OK).
int MessageBox(HWND owner, const char *text, const char *caption, UINT type);

// The screen's size in pixels (SM_CXSCREEN, SM_CYSCREEN) or a caption's height (SM_CYCAPTION).
int GetSystemMetrics(int which);
// A display context of the window (a surface without pixels, for compatible contexts and
// text metrics); release it with ReleaseDC.
HDC GetDC(HWND window);
// Gives 1 when dc was the window's, 0 otherwise.
int ReleaseDC(HWND window, HDC dc);
// LOGPIXELSX and LOGPIXELSY: dots per inch of the system font, the screen's resolution at
// the desktop's scale (96 on a 96-dpi screen at scale 1); 0 for any other index.
int GetDeviceCaps(HDC dc, int index);
// The system font's metrics (the font every window and control of the program uses).
bool GetTextMetrics(HDC dc, TEXTMETRIC *metrics);
// Width (low word) and height (high word) of count characters of text in the system font.
DWORD GetTextExtent(HDC dc, const char *text, int count);

// Serves the window system until deadlineUs (steady_clock microseconds): repaints and the
// window manager, no user input, which stays queued in order. The clock's wait hook.
void serveWindowSystemUntil(std::int64_t deadlineUs);
// Calls call once, the first time GetMessage waits for input after a window was painted:
// the program's first window is on the screen by then.
void whenFirstShown(void (*call)());

// Painting a top-level window's client area: WM_PAINT arrives from the message loop when the
// window was shown, uncovered, resized or invalidated and nothing else is queued. What the
// procedure draws between BeginPaint and EndPaint replaces the window's previous painting,
// stays on screen until the next one and is offered line by line to assistive technology.
struct PAINTSTRUCT {
  HDC hdc = nullptr;
  bool fErase = false;
  RECT rcPaint; // the whole client area
};
// Null for a child control or a dead handle.
HDC BeginPaint(HWND window, PAINTSTRUCT *paint);
// Ends the painting BeginPaint began; what it drew goes on screen where it differs.
void EndPaint(HWND window, const PAINTSTRUCT *paint);
// Colours of the text and of the box behind it, for the TextOut calls that follow on a
// painting's context; each gives the previous colour.
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF SetTextColor(HDC dc, COLORREF colour);
// Draws count characters of text in the system font, its top left corner at x, y, on an
// opaque box of the background colour; false on a context that is not a painting's.
bool TextOut(HDC dc, int x, int y, const char *text, int count);
// COLOR_WINDOW or COLOR_WINDOWTEXT, as the brushes of GetSysColorBrush paint them.
COLORREF GetSysColor(int index);
// Puts a shown top-level window in front of the others and makes it the active one.
bool BringWindowToTop(HWND window);
// ---- Modal dialogs and their controls ----------------------------------------------------
// A dialog is made from a template of the module (dialog units, see DialogTemplate), runs a
// modal loop of its own inside DialogBox, and talks to its procedure with WM_INITDIALOG,
// WM_COMMAND and WM_HSCROLL. The other windows keep painting meanwhile.

struct ProcInstance;
using DLGPROC = bool (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
using FARPROC = const ProcInstance *;

// wParam: the control that gets the focus when the procedure gives true.
inline constexpr UINT WM_INITDIALOG = 0x0110;
// wParam: the scroll code in its low word, for SB_THUMBTRACK and SB_THUMBPOSITION the thumb's
// position in its high word; lParam: the scroll bar's handle.
inline constexpr UINT WM_HSCROLL = 0x0114;

inline constexpr DWORD WS_GROUP = 0x00020000;   // starts a group for the arrow keys
inline constexpr DWORD WS_TABSTOP = 0x00010000; // Tab stops here
inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1; // the button that Enter presses
inline constexpr DWORD BS_CHECKBOX = 0x2;      // checked only by CheckDlgButton
inline constexpr DWORD BS_RADIOBUTTON = 0x4;   // checked only by CheckRadioButton
inline constexpr DWORD BS_GROUPBOX = 0x7;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x9; // checks itself, clears its group
inline constexpr DWORD SS_LEFT = 0x0;
inline constexpr DWORD SS_RIGHT = 0x2;
inline constexpr DWORD SS_ICON = 0x3;
inline constexpr DWORD SBS_HORZ = 0x0;

inline constexpr int SB_CTL = 2;
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_ENDSCROLL = 8;

inline constexpr int GWW_ID = -12;
inline constexpr UINT BST_UNCHECKED = 0;
inline constexpr UINT BST_CHECKED = 1;

// A procedure instance of a dialog procedure, for DialogBox; free it when the dialog is done.
FARPROC MakeProcInstance(DLGPROC procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC procedure);
// Runs the module's dialog templateName, owned by parent, until its procedure calls
// EndDialog; gives EndDialog's result, -1 when the template or procedure is missing. The
// procedure gets WM_INITDIALOG before the dialog is shown; Enter gives WM_COMMAND with the
// default button's id, Escape and every way of closing the window WM_COMMAND IDCANCEL.
int DialogBox(HINSTANCE instance, const char *templateName, HWND parent, FARPROC procedure);
// Ends the dialog's modal loop once the procedure returns; DialogBox then gives result.
bool EndDialog(HWND dialog, int result);

// The dialog's control of that id; null when there is none.
HWND GetDlgItem(HWND dialog, int id);
// The value as decimal text, as a signed number when isSigned.
void SetDlgItemInt(HWND dialog, int id, UINT value, bool isSigned);
// Checks the radio button check among the controls first..last and clears the others.
void CheckRadioButton(HWND dialog, int first, int last, int check);
// Sets a check box's mark: BST_CHECKED or BST_UNCHECKED.
void CheckDlgButton(HWND dialog, int id, UINT check);
// GWW_ID: a control's id; other offsets give 0.
std::uint16_t GetWindowWord(HWND window, int offset);

// A scroll bar control (bar SB_CTL) moves only when these set it; it is redrawn at once
// whatever redraw says.
void SetScrollRange(HWND window, int bar, int minimum, int maximum, bool redraw);
// Gives the previous position; the position is kept within the range.
int SetScrollPos(HWND window, int bar, int position, bool redraw);

// The window's outer rectangle on the screen, frame and caption included.
void GetWindowRect(HWND window, RECT *rect);
// Moves the rectangle by dx, dy.
void OffsetRect(RECT *rect, int dx, int dy);
