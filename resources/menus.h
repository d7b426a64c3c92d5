// The menus of the program as data: the window layer builds a menu bar from them by name.
#pragma once

// A bar entry or a popup item. An entry with items is a popup, otherwise a command; a text
// beginning with the character 0x08 sets its bar entry at the right end of the bar.
struct MenuItemTemplate {
  const char *text;
  int id; // the command; 0 for a popup
  const MenuItemTemplate *items = nullptr;
  int itemCount = 0;
};

struct MenuTemplate {
  const char *name;
  const MenuItemTemplate *entries;
  int entryCount;
};

// The menu of that name, or nullptr.
const MenuTemplate *findMenuTemplate(const char *name);
