/*
 * Looks up a program's resources in tables that stay in memory and hands them out through handles.
 * openModule turns a table into an instance, which the lookups take; a null instance finds
 * nothing. A text goes through FindResource, LoadResource and LockResource in that order, and
 * FreeResource ends it. Bitmaps are unpacked into new objects, while menus, accelerators, icons
 * and dialogs are returned as pointers into the table.
 */
#include "platform/module/module.h"
#include "platform/module/module_probes.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

struct Module {
  const ModuleResources *table;
};

// A handle with a lock count only; the bytes stay in the module's table and are not copied.
struct LoadedResource {
  HRSRC source;
  int locks;
};

namespace {

int loaded = 0;

// A deque keeps its elements in place when it grows at the end, so the HINSTANCE pointers already
// given out stay valid; a vector would move them.
std::deque<Module> &modules() {
  static std::deque<Module> all;
  return all;
}

bool named(const char *candidate, const char *name) {
  return name != nullptr && std::strcmp(candidate, name) == 0;
}

template <typename T> const T *findNamed(const T *entries, int count, const char *name) {
  for (int i = 0; i < count; ++i)
    if (named(entries[i].name, name))
      return &entries[i];
  return nullptr;
}

const ModuleResources *tableOf(HINSTANCE instance) {
  return instance != nullptr ? instance->table : nullptr;
}

} // namespace

HINSTANCE openModule(const ModuleResources *table) {
  // The same table gives the same instance each time, so handles can be compared.
  for (const Module &module : modules())
    if (module.table == table)
      return &module;
  return &modules().emplace_back(Module{table});
}

int LoadString(HINSTANCE instance, UINT id, char *buffer, int size) {
  if (buffer == nullptr || size <= 0)
    return 0;
  const ModuleResources *table = tableOf(instance);
  const char *text = nullptr;
  // The search runs to the end, so the last entry wins if an id occurs twice.
  for (int i = 0; table != nullptr && i < table->stringCount; ++i)
    if (table->strings[i].id == id)
      text = table->strings[i].text;
  int length = 0;
  if (text != nullptr) {
    length = static_cast<int>(std::strlen(text));
    // Leaves room for the closing zero: with size 5, a text of 8 characters is cut to 4. An
    // unknown id gives an empty string and length 0.
    if (length > size - 1)
      length = size - 1;
    std::memcpy(buffer, text, static_cast<std::size_t>(length));
  }
  buffer[length] = '\0';
  return length;
}

HRSRC FindResource(HINSTANCE instance, const char *name, const char *type) {
  const ModuleResources *table = tableOf(instance);
  if (table == nullptr || !named("TEXT", type))
    return nullptr;
  return findNamed(table->texts, table->textCount, name);
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
  if (resource == nullptr)
    return nullptr;
  ++loaded;
  return new LoadedResource{resource, 0};
}

const char *LockResource(HGLOBAL resource) {
  if (resource == nullptr)
    return nullptr;
  ++resource->locks;
  return resource->source->bytes;
}

bool GlobalUnlock(HGLOBAL resource) {
  // True means still locked, so false comes back both for the last unlock and when there was no
  // lock to release.
  if (resource == nullptr || resource->locks == 0)
    return false;
  --resource->locks;
  return resource->locks > 0;
}

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
  return resource != nullptr ? static_cast<DWORD>(resource->size) : 0;
}

DWORD GlobalSize(HGLOBAL resource) {
  return resource != nullptr ? static_cast<DWORD>(resource->source->size) : 0;
}

bool FreeResource(HGLOBAL resource) {
  if (resource == nullptr)
    return false;
  --loaded;
  // Frees the handle whatever its lock count; pointers from LockResource refer to the table and do
  // not depend on it.
  delete resource;
  return true;
}

int liveResources() {
  return loaded;
}

HBITMAP LoadBitmap(HINSTANCE instance, const char *name) {
  const ModuleResources *table = tableOf(instance);
  const BitmapResource *image =
      table != nullptr ? findNamed(table->bitmaps, table->bitmapCount, name) : nullptr;
  if (image == nullptr)
    return nullptr;
  // Rows are padded to whole bytes: a width of 10 takes 2 bytes.
  const int rowBytes = (image->width + 7) / 8;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(image->width * image->height));
  std::uint8_t *pixel = pixels.data();
  for (int y = 0; y < image->height; ++y) {
    const std::uint8_t *row = image->bits + y * rowBytes;
    // A set bit is black, the first pixel the byte's highest bit; all-white and all-black
    // bytes, most of a glyph, are filled whole.
    for (int x = 0; x < image->width; x += 8) {
      // The last byte of a row may be only partly used: at width 10 its top 2 bits count and the
      // padding bits are ignored.
      const int count = std::min(8, image->width - x);
      const std::uint8_t bits = row[x / 8];
      if (bits == 0x00 || bits == 0xFF)
        std::memset(pixel, bits == 0 ? 255 : 0, static_cast<std::size_t>(count));
      else
        for (int b = 0; b < count; ++b)
          pixel[b] = (bits >> (7 - b)) & 1 ? 0 : 255;
      pixel += count;
    }
  }
  return CreateBitmapFromPixels(image->width, image->height, pixels.data());
}

const MenuTemplate *findMenuTemplate(HINSTANCE instance, const char *name) {
  const ModuleResources *table = tableOf(instance);
  return table != nullptr ? findNamed(table->menus, table->menuCount, name) : nullptr;
}

const AcceleratorTemplate *findAcceleratorTemplate(HINSTANCE instance, const char *name) {
  const ModuleResources *table = tableOf(instance);
  return table != nullptr ? findNamed(table->accelerators, table->acceleratorCount, name) : nullptr;
}

const IconResource *findIconResource(HINSTANCE instance, const char *name) {
  const ModuleResources *table = tableOf(instance);
  return table != nullptr ? findNamed(table->icons, table->iconCount, name) : nullptr;
}

const DialogTemplate *findDialogTemplate(HINSTANCE instance, const char *name) {
  const ModuleResources *table = tableOf(instance);
  return table != nullptr ? findNamed(table->dialogs, table->dialogCount, name) : nullptr;
}
