// The parts of the program's resource table, each defined in its own file.
#pragma once

#include "platform/module/module.h"

extern const StringResource programStrings[];
extern const int programStringCount;
extern const MenuTemplate programMenus[];
extern const int programMenuCount;
extern const AcceleratorTemplate programAccelerators[];
extern const int programAcceleratorCount;
extern const TextResourceData programTexts[];
extern const int programTextCount;
extern const DialogTemplate programDialogs[];
extern const int programDialogCount;
