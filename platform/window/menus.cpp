// Menus built from the module's templates, their check marks, and the accelerator tables.
#include "platform/window/window_internal.h"

#include "platform/window/window_probes.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QTimer>

#include <deque>
#include <list>

using namespace windowlayer;

namespace {

std::list<Menu> &menus() {
  static std::list<Menu> all;
  return all;
}

void collectItems(Menu &menu, const MenuItemTemplate *items, int count) {
  for (int i = 0; i < count; ++i) {
    if (items[i].items != nullptr)
      collectItems(menu, items[i].items, items[i].itemCount);
    else
      menu.items.push_back(MenuItem{items[i].id, false, nullptr});
  }
}

MenuItem *findItem(HMENU menu, int id) {
  for (MenuItem &item : menu->items)
    if (item.id == id)
      return &item;
  return nullptr;
}

void showCheck(const MenuItem &item) {
  if (item.action == nullptr)
    return;
  // Only a checked item shows a mark; an unchecked one shows no empty box.
  item.action->setCheckable(item.checked);
  item.action->setChecked(item.checked);
}

QString menuText(const char *text) {
  if (text[0] == '\x08')
    ++text;
  return QString::fromLatin1(text);
}

void addCommand(WindowRecord *w, QAction *action, int id) {
  MenuItem *item = findItem(w->menu, id);
  if (item != nullptr) {
    item->action = action;
    showCheck(*item);
  }
  QObject::connect(action, &QAction::triggered,
                   [w, id] { postMessage(w, WM_COMMAND, static_cast<WPARAM>(id), 0); });
}

// The menu bar's style: a separator on the bar moves the entries after it to the right end.
class RightEndStyle final : public QProxyStyle {
public:
  explicit RightEndStyle(QObject *owner) { setParent(owner); }
  int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                QStyleHintReturn *returnData) const override {
    if (hint == SH_DrawMenuBarSeparator)
      return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// Leaving the menu bar from the keyboard gives the keys back to the window: once no entry
// is highlighted any more and the bar (or nothing) has the focus, the focus returns to where
// it was before the bar took it, so that letters reach the accelerators again and open no
// menu.
class MenuBarKeys final : public QObject {
public:
  MenuBarKeys(QMenuBar *menuBar, QWidget *clientArea)
      : QObject(menuBar), bar(menuBar), client(clientArea) {
    bar->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
      if (now == this->bar && old != nullptr && old->window() == this->bar->window())
        before = old;
    });
  }

  // tries: how often to look again, every 50 ms, while an entry chosen by its Alt+letter is
  // still shown highlighted, as the bar does for a moment.
  void giveBackLater(int tries = firstTry) {
    QTimer::singleShot(tries < firstTry ? 50 : 0, this, [this, tries] {
      QWidget *focus = QApplication::focusWidget();
      if (bar->activeAction() != nullptr && QApplication::activePopupWidget() == nullptr &&
          focus != bar && tries > 0) {
        giveBackLater(tries - 1);
        return;
      }
      if (bar->activeAction() != nullptr || QApplication::activePopupWidget() != nullptr ||
          !bar->window()->isActiveWindow())
        return;
      // An entry chosen by its Alt+letter leaves the focus where it was, but a screen reader
      // still stands on the entry: it is told of the focus again.
      if (focus != nullptr && focus != bar) {
        QAccessibleEvent focused(focus, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
        return;
      }
      QWidget *target = before != nullptr ? before.data() : client.data();
      if (target != nullptr)
        target->setFocus(Qt::MenuBarFocusReason);
    });
  }

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
      giveBackLater();
    return false;
  }

private:
  static constexpr int firstTry = 40;
  QMenuBar *bar;
  QPointer<QWidget> client;
  QPointer<QWidget> before;
};

} // namespace

void windowlayer::buildMenuBar(WindowRecord *w) {
  FrameWidget *frame = frameOf(w);
  auto *bar = new QMenuBar(frame);
  bar->setStyle(new RightEndStyle(bar));
  auto *keys = new MenuBarKeys(bar, w->client);
  frame->layout()->setMenuBar(bar);
  frame->menuBar = bar;
  bool rightEnd = false;
  const MenuTemplate *layout = w->menu->layout;
  const WPARAM menuHandle = reinterpret_cast<WPARAM>(w->menu);
  for (int e = 0; layout != nullptr && e < layout->entryCount; ++e) {
    const MenuItemTemplate &entry = layout->entries[e];
    // A bar entry whose text begins with 0x08 stands at the right end of the bar, with those
    // after it. One bar holds every entry, so that the keyboard and assistive technology
    // reach them all alike.
    if (entry.text[0] == '\x08' && !rightEnd) {
      bar->addSeparator();
      rightEnd = true;
    }
    if (entry.items == nullptr) {
      QAction *action = bar->addAction(menuText(entry.text));
      QObject::connect(action, &QAction::triggered, [w, menuHandle, keys] {
        SendMessage(w, WM_INITMENU, menuHandle, 0);
        keys->giveBackLater();
      });
      addCommand(w, action, entry.id);
      continue;
    }
    QMenu *popup = bar->addMenu(menuText(entry.text));
    QObject::connect(popup, &QMenu::aboutToShow,
                     [w, menuHandle] { SendMessage(w, WM_INITMENU, menuHandle, 0); });
    for (int i = 0; i < entry.itemCount; ++i)
      addCommand(w, popup->addAction(menuText(entry.items[i].text)), entry.items[i].id);
  }
}

HMENU LoadMenu(HINSTANCE instance, const char *name) {
  const MenuTemplate *layout = findMenuTemplate(instance, name);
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

bool DestroyMenu(HMENU menu) {
  for (auto it = menus().begin(); it != menus().end(); ++it)
    if (&*it == menu) {
      menus().erase(it);
      return true;
    }
  return false;
}

HMENU GetMenu(HWND window) {
  return isLive(window) ? window->menu : nullptr;
}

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

HACCEL LoadAccelerators(HINSTANCE instance, const char *name) {
  static std::deque<AcceleratorTable> tables;
  const AcceleratorTemplate *data = findAcceleratorTemplate(instance, name);
  if (data == nullptr)
    return nullptr;
  for (const AcceleratorTable &table : tables)
    if (table.data == data)
      return &table;
  return &tables.emplace_back(AcceleratorTable{data});
}

int GetMenuState(HMENU menu, UINT id) {
  const MenuItem *item = menu != nullptr ? findItem(menu, static_cast<int>(id)) : nullptr;
  if (item == nullptr)
    return -1;
  return item->checked ? static_cast<int>(MF_CHECKED) : static_cast<int>(MF_UNCHECKED);
}
