/*
 * Lays out the program's two menu bars as constant tables. Popup items are defined before the bar
 * that points to them, and programMenus gives each bar the name it is found by.
 */
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"

namespace {

constexpr MenuItemTemplate soundItems[] = {
    {"&Speaker", cmdSpeaker},
    {"&Midi...", cmdMidi},
};

constexpr MenuItemTemplate helpItems[] = {
    {"&Introduction...", cmdIntroduction},
    {"&Keyboard...", cmdKeyboard},
    {"&MIDI Details...", cmdMidiDetails},
    {"&About AURELOPHON...", cmdAbout},
};

// A popup carries id 0 and a hand-written item count; adding an item to soundItems or helpItems
// means raising the count here too.
constexpr MenuItemTemplate aurelMenu[] = {
    {"&Options", cmdOptions},
    {"&Tempo", cmdTempo},
    {"&Sound", 0, soundItems, 2},
    {"\x08&Help", 0, helpItems, 4},
};

constexpr MenuItemTemplate scoreMenu[] = {
    {"&Reset", cmdScoreReset},
    {"H&ide", cmdScoreHide},
    {"\x08&Help", cmdScoreHelp},
};

} // namespace

const MenuTemplate programMenus[] = {
    {"AurelMenu", aurelMenu, 4},
    {"ScoreMenu", scoreMenu, 3},
};
const int programMenuCount = 2;
