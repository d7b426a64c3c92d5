// The program's resources as one table for its module, and the module that start-up keeps.
#pragma once

#include "platform/module/module.h"

extern const ModuleResources programResources;

// The program's own module, kept by start-up; every resource is loaded from it.
extern HINSTANCE programModule;
