// The help texts, resources of the type TEXT: byte-exact files embedded at build time.
#pragma once

#include <cstddef>

struct TextResourceData {
  const char *name;
  const char *bytes;
  std::size_t size;
};

// The TEXT resource of that name, or nullptr.
const TextResourceData *findTextResource(const char *name);
