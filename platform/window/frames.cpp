// The frame that a top-level window asks the window manager for. Qt offers resizing on every
// window it frames, so on X the layer writes the Motif hints itself: a window without a
// sizing border keeps its size (its minimum and maximum size are one), and its title bar
// carries only the buttons that its style names.
#include "platform/window/window_internal.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The Motif window manager hints: which functions and decorations the window wants.
constexpr std::uint32_t hintFunctions = 0x1, hintDecorations = 0x2;
constexpr std::uint32_t functionResize = 0x2, functionMove = 0x4, functionMinimise = 0x8,
                        functionMaximise = 0x10, functionClose = 0x20;
constexpr std::uint32_t decorBorder = 0x2, decorResizeHandle = 0x4, decorTitle = 0x8,
                        decorMenu = 0x10, decorMinimise = 0x20, decorMaximise = 0x40;

struct MotifHints {
  std::uint32_t flags, functions, decorations, inputMode, status;
};

MotifHints hintsOf(DWORD style) {
  MotifHints hints{hintFunctions | hintDecorations, functionMove, decorBorder, 0, 0};
  if ((style & WS_CAPTION) == WS_CAPTION)
    hints.decorations |= decorTitle;
  if ((style & WS_SYSMENU) != 0) {
    hints.functions |= functionClose;
    hints.decorations |= decorMenu;
  }
  if ((style & WS_THICKFRAME) != 0) {
    hints.functions |= functionResize;
    hints.decorations |= decorResizeHandle;
  }
  if ((style & WS_MINIMIZEBOX) != 0) {
    hints.functions |= functionMinimise;
    hints.decorations |= decorMinimise;
  }
  if ((style & WS_MAXIMIZEBOX) != 0) {
    hints.functions |= functionMaximise;
    hints.decorations |= decorMaximise;
  }
  return hints;
}

xcb_atom_t motifHintsAtom(xcb_connection_t *connection) {
  static xcb_atom_t atom = XCB_ATOM_NONE;
  if (atom == XCB_ATOM_NONE) {
    constexpr const char *name = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    if (reply != nullptr) {
      atom = reply->atom;
      std::free(reply);
    }
  }
  return atom;
}

} // namespace

namespace windowlayer {

bool keepsItsSize(DWORD style) {
  return (style & WS_THICKFRAME) == 0;
}

int captionRoom(const QString &caption) {
  QFont bold = QApplication::font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int bar =
      std::max(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), metrics.height());
  return metrics.horizontalAdvance(caption) + 5 * bar;
}

void askForFrame(QWidget *window, DWORD style) {
  auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr)
    return;
  xcb_connection_t *connection = x11->connection();
  const xcb_atom_t atom = motifHintsAtom(connection);
  if (atom == XCB_ATOM_NONE)
    return;
  // The window exists on the server from here on; Qt writes its own hints when it makes it,
  // and these replace them before the window is mapped.
  const auto id = static_cast<xcb_window_t>(window->winId());
  const MotifHints hints = hintsOf(style);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom, atom, 32, 5, &hints);
  xcb_flush(connection);
}

} // namespace windowlayer
