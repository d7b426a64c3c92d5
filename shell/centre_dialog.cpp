/*
 * Moves a dialog to the middle of the screen, using the screen size stored in displayMetrics,
 * which must be filled beforehand.
 */
#include "shell/centre_dialog.h"

#include "shell/display_metrics.h"

#include <cstdint>

void centreDialog(HWND dialog) {
  RECT rect;
  GetWindowRect(dialog, &rect);
  // With the corner moved to 0,0, right and bottom are the width and height.
  OffsetRect(&rect, -rect.left, -rect.top);
  const std::int16_t width = rect.right;
  const std::int16_t height = rect.bottom;
  // Screen 640 and dialog 301 give 169 + 4 = 173, which the mask below turns into 169.
  const auto centred = static_cast<std::int16_t>((displayMetrics.screenWidth - width) / 2 + 4);
  // Bits 1 and 2 cleared, bit 0 kept, on the 16-bit two's complement value.
  const auto x = static_cast<std::int16_t>(static_cast<std::uint16_t>(centred) & 0xFFF9u);
  const auto y = static_cast<std::int16_t>((displayMetrics.screenHeight - height) / 2);
  MoveWindow(dialog, x, y, width, height, false);
}
