#include "resources/accelerators.h"

#include <cstring>

namespace {

// Plain character codes only: a key gives its command whenever it types the character.
constexpr AcceleratorEntry mainAccelerators[] = {
    {'1', 260}, {'2', 261}, {'3', 262}, {'4', 263}, {'5', 264}, {'6', 265},
    {'s', 255}, {'a', 251}, {'c', 252}, {'p', 253}, {'x', 254}, {'S', 255},
    {'A', 251}, {'C', 252}, {'P', 253}, {'X', 254}, {14, 162}, // Ctrl+N
};

constexpr AcceleratorTemplate tables[] = {
    {"Accelerators", mainAccelerators, 17},
};

} // namespace

const AcceleratorTemplate *findAcceleratorTemplate(const char *name) {
  for (const AcceleratorTemplate &table : tables)
    if (std::strcmp(table.name, name) == 0)
      return &table;
  return nullptr;
}
