/*
 * Gathers the separately defined resource tables, each with its count, into the single table that
 * describes the program's module.
 */
#include "resources/program_resources.h"

#include "resources/glyphs/glyph_images.h"
#include "resources/resource_tables.h"

namespace {

const IconResource icons[] = {
    {"aurel", aurelIcons, aurelIconCount},
};

} // namespace

// The values are matched to the members by position, so their order must follow the declaration of
// ModuleResources.
const ModuleResources programResources = {
    programStrings,
    programStringCount,
    programMenus,
    programMenuCount,
    programAccelerators,
    programAcceleratorCount,
    programTexts,
    programTextCount,
    glyphImages,
    glyphImageCount,
    icons,
    static_cast<int>(sizeof icons / sizeof icons[0]),
    programDialogs,
    programDialogCount,
};

// Null until initInstance stores the instance handle.
HINSTANCE programModule = nullptr;
