// The help text windows.
#include "shell/text_window.h"

#include "resources/resource_ids.h"
#include "shell/display_metrics.h"

#include <cstdint>

namespace {

// Calls line(start, length) for every line of a TEXT resource: the characters before each CR.
// The text ends at its first backslash or, without one, at the end of its data.
template <typename LineFunction> void forEachLine(const char *text, DWORD size, LineFunction line) {
  // A resource that could not be locked counts as a text without lines.
  if (text == nullptr)
    return;
  DWORD lineStart = 0;
  // The size is tested before the character, so nothing past the data is read. In "AB CR LF C CR
  // LF \" the first CR is at 2 and gives length 2, lineStart becomes 4, and the CR at 5 gives
  // length 1. An empty line is reported with length 0, while characters after the last CR are not
  // reported.
  for (DWORD i = 0; i < size && text[i] != '\\'; ++i)
    if (text[i] == '\r') {
      line(text + lineStart, static_cast<int>(i - lineStart));
      lineStart = i + 2; // past the CR LF
    }
}

void paintText(HWND window, HWND owner, HGLOBAL resource) {
  // The owner stays disabled while the help is on screen, from its first painting on.
  EnableWindow(owner, false);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  const char *text = LockResource(resource);
  // The first line starts one line down, which leaves a blank line at the top.
  int y = displayMetrics.lineHeight;
  forEachLine(text, GlobalSize(resource), [&](const char *start, int length) {
    TextOut(dc, displayMetrics.charWidth, y, start, length);
    y += displayMetrics.lineHeight;
  });
  // start points into the locked resource, so the unlocking has to wait until all lines are drawn.
  GlobalUnlock(resource);
  EndPaint(window, &paint);
}

// However the window goes, its owner is enabled again first.
void closeTextWindow(HWND window, HWND owner) {
  // If the window went while its owner was still disabled, the system could not activate the owner
  // and might bring another program to the front.
  EnableWindow(owner, true);
  DestroyWindow(window);
}

} // namespace

// Measures the text, sizes and centres the window from that, then links, shows and gives it its
// button. The resource handle is kept in the window for later painting, so it must stay loaded as
// long as the window exists.
bool openTextWindow(HINSTANCE instance, HWND owner, HGLOBAL resource, int captionId) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const int captionHeight = GetSystemMetrics(SM_CYCAPTION);

  const char *text = LockResource(resource);
  HDC dc = GetDC(owner);
  std::int16_t widest = 0;
  std::int16_t lines = 0;
  // Measured with the owner's device context, as the help window does not exist yet. Painting uses
  // the same forEachLine, so the count here agrees with the lines drawn.
  forEachLine(text, GlobalSize(resource), [&](const char *start, int length) {
    const auto width = static_cast<std::int16_t>(LOWORD(GetTextExtent(dc, start, length)));
    if (width > widest)
      widest = width;
    ++lines;
  });
  ReleaseDC(owner, dc);
  GlobalUnlock(resource);

  const std::int16_t charWidth = displayMetrics.charWidth;
  const std::int16_t lineHeight = displayMetrics.lineHeight;
  // One character of margin on either side; paintText starts its lines at the left one.
  const auto width = static_cast<std::int16_t>(widest + 2 * charWidth);
  // Four extra lines make room for the blank line at the top and the button. Ten lines of 16 with
  // a caption of 20 give 14 * 16 + 20 = 244.
  const auto height = static_cast<std::int16_t>((lines + 4) * lineHeight + captionHeight);
  const auto x = static_cast<std::int16_t>((screenWidth - width) / 2);
  const auto y = static_cast<std::int16_t>((screenHeight - height) / 2);

  char caption[60];
  LoadString(instance, static_cast<UINT>(captionId), caption, 60);
  HWND window = CreateWindow("TextWClass", caption, WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y, width,
                             height, nullptr, nullptr, instance, nullptr);
  if (window == nullptr)
    return false;
  // Both words must be set before the window is shown, because painting takes the text and the
  // owner to disable from them.
  SetWindowLong(window, textResourceWord, reinterpret_cast<LONG>(resource));
  SetWindowLong(window, textOwnerWindowWord, reinterpret_cast<LONG>(owner));
  ShowWindow(window, SW_SHOWNORMAL);

  char closeText[60];
  LoadString(instance, idsCloseWindow, closeText, 60);
  const auto buttonWidth = static_cast<std::int16_t>(25 * charWidth);
  // In the same example this is 224 - 56 + 20 = 188, below the text, which ends at 176; the button
  // is 24 high and ends at 212.
  const auto buttonY =
      static_cast<std::int16_t>((lines + 4) * lineHeight - (7 * lineHeight) / 2 + captionHeight);
  HWND button = CreateWindow("Button", closeText, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                             (width - buttonWidth) / 2, buttonY, buttonWidth, (3 * lineHeight) / 2,
                             window, closeWindowButtonId, instance, nullptr);
  if (button == nullptr)
    return false;
  ShowWindow(button, SW_SHOWNORMAL);
  // With the focus on the button, the keyboard can close the help too.
  SetFocus(button);
  return true;
}

LRESULT TEXTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Both words are still 0 for messages sent during CreateWindow; those handled here come later.
  const auto resource = reinterpret_cast<HGLOBAL>(GetWindowLong(window, textResourceWord));
  const auto owner = reinterpret_cast<HWND>(GetWindowLong(window, textOwnerWindowWord));
  switch (message) {
  case WM_PAINT:
    paintText(window, owner, resource);
    return 0;
  case WM_COMMAND:
    if (wParam != closeWindowButtonId)
      break;
    closeTextWindow(window, owner);
    return 0;
  case WM_CLOSE:
    // DefWindowProc would destroy the window as well, but leave the owner disabled.
    closeTextWindow(window, owner);
    return 0;
  default:
    break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}
