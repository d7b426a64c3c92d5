#include "resources/menus.h"

#include <cstring>

namespace {

constexpr MenuItemTemplate soundItems[] = {
    {"&Speaker", 160},
    {"&Midi...", 161},
};

constexpr MenuItemTemplate helpItems[] = {
    {"&Introduction...", 210},
    {"&Keyboard...", 211},
    {"&MIDI Details...", 212},
    {"&About AURELOPHON...", 214},
};

constexpr MenuItemTemplate aurelMenu[] = {
    {"&Options", 100},
    {"&Tempo", 149},
    {"&Sound", 0, soundItems, 2},
    {"\x08&Help", 0, helpItems, 4},
};

constexpr MenuItemTemplate scoreMenu[] = {
    {"&Reset", 220},
    {"H&ide", 221},
    {"\x08&Help", 222},
};

constexpr MenuTemplate menus[] = {
    {"AurelMenu", aurelMenu, 4},
    {"ScoreMenu", scoreMenu, 3},
};

} // namespace

const MenuTemplate *findMenuTemplate(const char *name) {
  for (const MenuTemplate &menu : menus)
    if (std::strcmp(menu.name, name) == 0)
      return &menu;
  return nullptr;
}
