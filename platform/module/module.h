// The program's module: its resources, found by name or number. The program hands its
// resource table to openModule once at start; every Load* call of the window layer and of
// this header goes through the instance handle it gives. No window system is needed here.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstddef>
#include <cstdint>

using UINT = std::uint32_t;
using DWORD = std::uint32_t;

struct StringResource {
  UINT id;
  const char *text;
};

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

// A typed character and the command it gives.
struct AcceleratorEntry {
  char character;
  int command;
};

struct AcceleratorTemplate {
  const char *name;
  const AcceleratorEntry *entries;
  int entryCount;
};

// A resource of the type TEXT: its bytes exactly as shipped.
struct TextResourceData {
  const char *name;
  const char *bytes;
  std::size_t size;
};

// A black-and-white bitmap: rows of (width + 7) / 8 bytes, most significant bit first, 1 black.
struct BitmapResource {
  const char *name;
  std::int16_t width;
  std::int16_t height;
  const std::uint8_t *bits;
};

// One picture of an icon as a PNG file (RGBA); an icon holds it at several sizes.
struct IconImage {
  std::int16_t size;
  const std::uint8_t *png;
  std::size_t pngSize;
};

struct IconResource {
  const char *name;
  const IconImage *images;
  int imageCount;
};

// A control of a dialog template: its window class ("Button", "Static", "ScrollBar"), id,
// text (for an icon, the icon's name), rectangle in dialog units and style. A width or
// height of 0 lets an icon take its own size.
struct DialogItemTemplate {
  const char *className;
  int id; // -1 for controls the program never addresses
  const char *text;
  std::int16_t x;
  std::int16_t y;
  std::int16_t width;
  std::int16_t height;
  DWORD style;
};

// A dialog: style, caption, font and client size in dialog units, and its controls in tab
// order. A dialog unit is a quarter of the font's average character width across, an
// eighth of its height down.
struct DialogTemplate {
  const char *name;
  DWORD style;
  const char *caption;
  const char *fontName;
  std::int16_t pointSize;
  std::int16_t width;
  std::int16_t height;
  const DialogItemTemplate *items;
  int itemCount;
};

struct ModuleResources {
  const StringResource *strings;
  int stringCount;
  const MenuTemplate *menus;
  int menuCount;
  const AcceleratorTemplate *accelerators;
  int acceleratorCount;
  const TextResourceData *texts;
  int textCount;
  const BitmapResource *bitmaps;
  int bitmapCount;
  const IconResource *icons;
  int iconCount;
  const DialogTemplate *dialogs;
  int dialogCount;
};

struct Module;
struct LoadedResource;
using HINSTANCE = const Module *;
using HRSRC = const TextResourceData *;
using HGLOBAL = LoadedResource *;

// The module whose resources are table, which must outlive it; the same handle for the same
// table. Called once at start by the program (and by tests and tools that load resources).
HINSTANCE openModule(const ModuleResources *table);

// Copies string id of the module into buffer, keeping at most size - 1 characters and a
// terminating NUL; gives the number of characters copied (0 for an unknown id, buffer "").
int LoadString(HINSTANCE instance, UINT id, char *buffer, int size);

// A resource of the type "TEXT" by name; null when there is none.
HRSRC FindResource(HINSTANCE instance, const char *name, const char *type);
// Loads it for the run (until FreeResource); LockResource gives its bytes, which end at the
// end of SizeofResource's count.
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
const char *LockResource(HGLOBAL resource);
bool GlobalUnlock(HGLOBAL resource);
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
// The number of bytes that LockResource gives for a loaded resource; 0 for null.
DWORD GlobalSize(HGLOBAL resource);
bool FreeResource(HGLOBAL resource);

// A new bitmap showing the named bitmap resource (black on white); null for an unknown name.
HBITMAP LoadBitmap(HINSTANCE instance, const char *name);

// The templates and icon pictures of the module, for the window layer, which makes menus,
// accelerator tables and icons of them; null for an unknown name.
const MenuTemplate *findMenuTemplate(HINSTANCE instance, const char *name);
const AcceleratorTemplate *findAcceleratorTemplate(HINSTANCE instance, const char *name);
const IconResource *findIconResource(HINSTANCE instance, const char *name);
const DialogTemplate *findDialogTemplate(HINSTANCE instance, const char *name);
