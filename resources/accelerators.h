// The accelerator tables of the program as data, looked up by name.
#pragma once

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

// The table of that name, or nullptr.
const AcceleratorTemplate *findAcceleratorTemplate(const char *name);
