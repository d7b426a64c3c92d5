// The program's TEXT resources: found by name, loaded for the run, locked while read.
#include "platform/window/window_internal.h"

#include "resources/text_resources.h"

#include <cstring>

struct LoadedResource {
  HRSRC source;
  int locks;
};

namespace {
// Rises with each LoadResource that succeeds and falls with each FreeResource, so a balanced run
// ends at 0.
int loaded = 0;
}

HRSRC FindResource(HINSTANCE, const char *name, const char *type) {
  if (name == nullptr || type == nullptr || std::strcmp(type, "TEXT") != 0)
    return nullptr;
  return findTextResource(name);
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
  if (resource == nullptr)
    return nullptr;
  ++loaded;
  // Loading one source twice gives two records, each with its own lock count and each to be freed.
  return new LoadedResource{resource, 0};
}

const char *LockResource(HGLOBAL resource) {
  if (resource == nullptr)
    return nullptr;
  ++resource->locks;
  // The bytes belong to the source, not to this record, and are not copied.
  return resource->source->bytes;
}

bool GlobalUnlock(HGLOBAL resource) {
  if (resource == nullptr || resource->locks == 0)
    return false;
  --resource->locks;
  // True means still locked: after two locks the first unlock gives true, the second false.
  return resource->locks > 0;
}

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
  return resource != nullptr ? static_cast<DWORD>(resource->size) : 0;
}

bool FreeResource(HGLOBAL resource) {
  if (resource == nullptr)
    return false;
  --loaded;
  delete resource;
  return true;
}

int liveResources() {
  return loaded;
}
