#include "resources/resource_ids.h"
#include "resources/resource_tables.h"

namespace {

constexpr int example = firstExampleButtonId;

// Plain character codes only: a key gives its command whenever it types the character.
constexpr AcceleratorEntry mainAccelerators[] = {
    {'1', example},       {'2', example + 1},   {'3', example + 2},  {'4', example + 3},
    {'5', example + 4},   {'6', example + 5},   {'s', startKeyId},   {'a', againButtonId},
    {'c', scoreButtonId}, {'p', playButtonId},  {'x', exitButtonId}, {'S', startKeyId},
    {'A', againButtonId}, {'C', scoreButtonId}, {'P', playButtonId}, {'X', exitButtonId},
    {14, cmdHiddenMidi}, // Ctrl+N
};

} // namespace

const AcceleratorTemplate programAccelerators[] = {
    {"Accelerators", mainAccelerators, 17},
};
const int programAcceleratorCount = 1;
