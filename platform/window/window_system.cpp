// The window system as a whole: start-up over Qt, the program's module and its resources,
// menus, cursors, message boxes, the screen and the system font.
#include "platform/window/window_internal.h"

#include "resources/glyphs/glyph_images.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QStyle>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <list>
#include <memory>

using namespace windowlayer;

namespace {

std::unique_ptr<QApplication> application;
const Module theModule;
const Brush whiteBrush{0xFFFFFFu};
const Cursor arrowCursor{IDC_ARROW};
const Cursor waitCursor{IDC_WAIT};
const Cursor *currentCursor = &arrowCursor;

// A list, because an HMENU is the address of its element: adding or erasing other menus must not
// move it.
std::list<Menu> &menus() {
  static std::list<Menu> all;
  return all;
}

// Flattens the template depth first. A popup entry adds no item itself, only its commands: a popup
// of three commands followed by one plain command gives four items. Actions stay null until
// addCommand fills them in.
void collectItems(Menu &menu, const MenuItemTemplate *items, int count) {
  for (int i = 0; i < count; ++i) {
    if (items[i].items != nullptr)
      collectItems(menu, items[i].items, items[i].itemCount);
    else
      menu.items.push_back(MenuItem{items[i].id, false, nullptr});
  }
}

// The first match wins, so of two items sharing an id only the earlier one can be checked or
// queried. The menu must not be null.
MenuItem *findItem(HMENU menu, int id) {
  for (MenuItem &item : menu->items)
    if (item.id == id)
      return &item;
  return nullptr;
}

// A menu can be checked before its bar is built. The state then waits in the item, and addCommand
// calls here again once there is an action.
void showCheck(const MenuItem &item) {
  if (item.action == nullptr)
    return;
  // Only a checked item shows a mark; an unchecked one shows no empty box.
  item.action->setCheckable(item.checked);
  // Qt ignores setChecked(true) on an action that is not checkable, so this has to follow
  // setCheckable.
  item.action->setChecked(item.checked);
}

// Drops the leading 0x08, which only tells buildMenuBar where the entry stands and must not appear
// in the label.
QString menuText(const char *text) {
  if (text[0] == '\x08')
    ++text;
  return QString::fromLatin1(text);
}

// Ties the action to its item, so that later check changes reach the screen. The command is
// posted, not sent, so the procedure handles it from the message loop instead of inside Qt's menu
// handling.
void addCommand(Window *w, QAction *action, int id) {
  MenuItem *item = findItem(w->menu, id);
  if (item != nullptr) {
    item->action = action;
    showCheck(*item);
  }
  QObject::connect(action, &QAction::triggered,
                   [w, id] { postMessage(w, WM_COMMAND, static_cast<WPARAM>(id), 0); });
}

QFont systemFont() {
  return QFont(QStringLiteral("DejaVu Sans"), 9);
}

} // namespace

// Needs the frame's layout and w->menu to be set already, as CreateWindow does before calling. A
// menu without a template gets an empty bar.
void windowlayer::buildMenuBar(Window *w) {
  auto *frame = static_cast<FrameWidget *>(w->widget.data());
  auto *bar = new QMenuBar(frame);
  frame->layout()->setMenuBar(bar);
  frame->menuBar = bar;
  QMenuBar *rightBar = nullptr;
  const MenuTemplate *layout = w->menu->layout;
  const WPARAM menuHandle = reinterpret_cast<WPARAM>(w->menu);
  for (int e = 0; layout != nullptr && e < layout->entryCount; ++e) {
    const MenuItemTemplate &entry = layout->entries[e];
    QMenuBar *target = bar;
    // A bar entry whose text begins with 0x08 stands at the right end of the bar.
    if (entry.text[0] == '\x08') {
      if (rightBar == nullptr) {
        rightBar = new QMenuBar(bar);
        bar->setCornerWidget(rightBar, Qt::TopRightCorner);
      }
      target = rightBar;
    }
    if (entry.items == nullptr) {
      QAction *action = target->addAction(menuText(entry.text));
      // Connected before addCommand adds its own slot: Qt runs slots in connection order, so
      // WM_INITMENU is handled before WM_COMMAND is even posted.
      QObject::connect(action, &QAction::triggered,
                       [w, menuHandle] { SendMessage(w, WM_INITMENU, menuHandle, 0); });
      addCommand(w, action, entry.id);
      continue;
    }
    QMenu *popup = target->addMenu(menuText(entry.text));
    // Sent, not posted: the procedure can still set check marks with CheckMenuItem before the
    // popup appears.
    QObject::connect(popup, &QMenu::aboutToShow,
                     [w, menuHandle] { SendMessage(w, WM_INITMENU, menuHandle, 0); });
    for (int i = 0; i < entry.itemCount; ++i)
      addCommand(w, popup->addAction(menuText(entry.items[i].text)), entry.items[i].id);
  }
}

void startWindowSystem(int &argc, char **argv) {
  // Device pixels throughout: the notation is drawn pixel for pixel, and the font follows
  // the screen's resolution.
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  // Scale factors inherited from the environment would enlarge everything again. Qt reads these
  // variables while starting, so they must be changed before the QApplication exists.
  unsetenv("QT_SCALE_FACTOR");
  unsetenv("QT_SCREEN_SCALE_FACTORS");
  // QApplication keeps a reference to argc, so the caller's variable has to outlive it.
  application = std::make_unique<QApplication>(argc, argv);
  QApplication::setApplicationName(QStringLiteral("AURELOPHON"));
  QApplication::setDesktopFileName(QStringLiteral("io.github.aurelophon.Aurelophon"));
  QApplication::setFont(systemFont());
  installKeyCapture();
}

// Widgets must be gone before the QApplication is. The list is read afresh each round because
// destroying a window also removes its children from it.
void stopWindowSystem() {
  while (!liveWindows().empty())
    DestroyWindow(liveWindows().back());
  application.reset();
}

HINSTANCE programInstance() {
  return &theModule;
}

// Each call makes a separate Menu even for the same name, so windows do not share check marks.
// DestroyWindow frees the menu of a top-level window.
HMENU LoadMenu(HINSTANCE, const char *name) {
  const MenuTemplate *layout = name != nullptr ? findMenuTemplate(name) : nullptr;
  if (layout == nullptr)
    return nullptr;
  Menu &menu = menus().emplace_back();
  menu.layout = layout;
  collectItems(menu, layout->entries, layout->entryCount);
  return &menu;
}

HMENU CreateMenu() {
  return &menus().emplace_back();
}

// Searches by address, so null or an unknown pointer returns false without being dereferenced.
bool DestroyMenu(HMENU menu) {
  for (auto it = menus().begin(); it != menus().end(); ++it)
    if (&*it == menu) {
      menus().erase(it);
      return true;
    }
  return false;
}

HMENU GetMenu(HWND window) {
  return window != nullptr ? window->menu : nullptr;
}

// Returns the state before the change, or -1 for a null menu or unknown id. Checking an unchecked
// item returns MF_UNCHECKED; doing it again returns MF_CHECKED.
int CheckMenuItem(HMENU menu, UINT id, UINT check) {
  MenuItem *item = menu != nullptr ? findItem(menu, static_cast<int>(id)) : nullptr;
  if (item == nullptr)
    return -1;
  const int previous =
      item->checked ? static_cast<int>(MF_CHECKED) : static_cast<int>(MF_UNCHECKED);
  item->checked = (check & MF_CHECKED) != 0;
  showCheck(*item);
  return previous;
}

int GetMenuState(HMENU menu, UINT id) {
  const MenuItem *item = menu != nullptr ? findItem(menu, static_cast<int>(id)) : nullptr;
  if (item == nullptr)
    return -1;
  return item->checked ? static_cast<int>(MF_CHECKED) : static_cast<int>(MF_UNCHECKED);
}

HACCEL LoadAccelerators(HINSTANCE, const char *name) {
  // Handles point into this container. A deque keeps its elements in place when it grows at the
  // end, where a vector could move them.
  static std::deque<AcceleratorTable> tables;
  const AcceleratorTemplate *data = name != nullptr ? findAcceleratorTemplate(name) : nullptr;
  if (data == nullptr)
    return nullptr;
  // Loading the same template again returns the same handle, so repeated calls do not add tables.
  for (const AcceleratorTable &table : tables)
    if (table.data == data)
      return &table;
  return &tables.emplace_back(AcceleratorTable{data});
}

HBITMAP LoadBitmap(HINSTANCE, const char *name) {
  return name != nullptr ? loadGlyphBitmap(name) : nullptr;
}

HICON LoadIcon(HINSTANCE, const char *name) {
  static Icon aurel;
  if (name == nullptr || std::strcmp(name, "aurel") != 0)
    return nullptr;
  // The images are decoded on the first successful call and reused afterwards. One that fails to
  // decode is skipped; if all fail, the handle is still returned and the next call tries again.
  if (aurel.icon.isNull()) {
    for (const IconImage &image : aurelIcons) {
      QPixmap pixmap;
      if (pixmap.loadFromData(image.png, static_cast<uint>(image.pngSize), "PNG"))
        aurel.icon.addPixmap(pixmap);
    }
  }
  return &aurel;
}

HCURSOR LoadCursor(HINSTANCE, int id) {
  if (id == IDC_ARROW)
    return &arrowCursor;
  if (id == IDC_WAIT)
    return &waitCursor;
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  const Cursor *previous = currentCursor;
  // Null changes nothing and simply reports the current cursor.
  if (cursor == nullptr || cursor == currentCursor)
    return previous;
  // Qt stacks override cursors, so the stack is emptied first. Going from arrow to wait pushes
  // one; going back pops it and pushes none, which leaves widgets their own cursors.
  while (QApplication::overrideCursor() != nullptr)
    QApplication::restoreOverrideCursor();
  if (cursor->id == IDC_WAIT)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  currentCursor = cursor;
  return previous;
}

HBRUSH GetStockBrush(int which) {
  return which == WHITE_BRUSH ? &whiteBrush : nullptr;
}

HBRUSH GetSysColorBrush(int colour) {
  static Brush window{0xFFFFFFu};
  static Brush windowText{0x000000u};
  if (colour == COLOR_WINDOW) {
    // The colour is read from the palette on every call. The brush is shared, so handles returned
    // earlier take on the new colour too.
    const QColor c = QApplication::palette().color(QPalette::Base);
    // Red goes in the lowest byte, the order in which brushColour takes it apart: red 0x10, green
    // 0x20 and blue 0x30 give 0x302010.
    window.rgb = static_cast<unsigned>(c.red() | (c.green() << 8) | (c.blue() << 16));
    return &window;
  }
  return colour == COLOR_WINDOWTEXT ? &windowText : nullptr;
}

int MessageBox(HWND owner, const char *text, const char *caption, UINT type) {
  // A control as owner is replaced by its top-level window; a null or dead owner leaves the box
  // without a parent.
  Window *top = isLive(owner) ? topLevelOf(owner) : nullptr;
  QWidget *parent = top != nullptr ? top->widget.data() : nullptr;
  QMessageBox box(parent);
  box.setWindowTitle(QString::fromLatin1(caption != nullptr ? caption : ""));
  box.setText(QString::fromLatin1(text != nullptr ? text : ""));
  if ((type & MB_ICONQUESTION) != 0)
    box.setIcon(QMessageBox::Question);
  else if ((type & MB_ICONINFORMATION) != 0)
    box.setIcon(QMessageBox::Information);
  // The low four bits choose the buttons, apart from the icon flags tested above. Any choice other
  // than MB_OKCANCEL gets a lone OK.
  if ((type & 0xF) == MB_OKCANCEL) {
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
    // With a single button, Escape counts as OK, so the caller gets IDOK however the box is
    // closed.
    box.setEscapeButton(QMessageBox::Ok);
  }
  const int answer = runModal([&box] { return box.exec(); });
  return answer == QMessageBox::Cancel ? IDCANCEL : IDOK;
}

int GetSystemMetrics(int which) {
  const QScreen *screen = QGuiApplication::primaryScreen();
  switch (which) {
  case SM_CXSCREEN:
    return screen != nullptr ? screen->geometry().width() : 0;
  case SM_CYSCREEN:
    return screen != nullptr ? screen->geometry().height() : 0;
  case SM_CYCAPTION:
    // CreateWindow subtracts this from the height asked for: 300 with a caption of 24 leaves a
    // frame of 276.
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  default:
    return 0;
  }
}

// The window is ignored and each call creates a new context of size 0 by 0, so every GetDC needs
// its ReleaseDC, which deletes it.
HDC GetDC(HWND) {
  return CreateSurfaceDC(nullptr, 0, 0);
}

int ReleaseDC(HWND, HDC dc) {
  return DeleteDC(dc) ? 1 : 0;
}

bool GetTextMetrics(HDC, TEXTMETRIC *metrics) {
  // Measures the application font, whatever the context holds, so a QApplication must exist.
  const QFontMetrics font(QApplication::font());
  metrics->tmHeight = static_cast<std::int16_t>(font.height());
  metrics->tmAscent = static_cast<std::int16_t>(font.ascent());
  metrics->tmDescent = static_cast<std::int16_t>(font.descent());
  metrics->tmInternalLeading = 0;
  // A font may report negative leading; -1 becomes 0 here.
  metrics->tmExternalLeading = static_cast<std::int16_t>(font.leading() > 0 ? font.leading() : 0);
  metrics->tmAveCharWidth = static_cast<std::int16_t>(font.averageCharWidth());
  metrics->tmMaxCharWidth = static_cast<std::int16_t>(font.maxWidth());
  return true;
}

DWORD GetTextExtent(HDC, const char *text, int count) {
  const QFontMetrics font(QApplication::font());
  const int width = font.horizontalAdvance(QString::fromLatin1(text, count));
  // Width is in the low word and height in the high word: 120 by 15 gives 15 * 65536 + 120 =
  // 983160. A width above 65535 loses its upper bits.
  return static_cast<DWORD>(
      MAKELONG(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(font.height())));
}
