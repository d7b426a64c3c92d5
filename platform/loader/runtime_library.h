// Libraries that the program can run without, or that only one of its threads uses (the
// synthesiser, the sound output, the MIDI sequencer), are loaded at run time by the thread
// that first needs them, not by the system before the program starts: start-up then maps
// only what the window needs. A library once loaded stays for the rest of the run.
#pragma once

#include <string>

// Loads the library by the name it is run under (its SONAME); nullptr, with why in error,
// when it cannot be loaded.
void *openRuntimeLibrary(const char *soname, std::string &error);

// The address of a function of a loaded library; nullptr, with why in error, when missing.
void *findRuntimeFunction(void *library, const char *name, std::string &error);

// Fills a table of a library's functions, each member named and typed after the function
// it holds: LIBRARY_FUNCTIONS(F) lists F(name) for each, and the table is declared with
//   struct Table { LIBRARY_FUNCTIONS(RUNTIME_FUNCTION_MEMBER) };
// and filled with LIBRARY_FUNCTIONS(RUNTIME_FUNCTION_FIND) inside a function that has
// `table`, `library` and `error` in scope and returns false when one is missing.
#define RUNTIME_FUNCTION_MEMBER(name) decltype(&::name) name = nullptr;
#define RUNTIME_FUNCTION_FIND(name)                                                                \
  if ((table.name = reinterpret_cast<decltype(&::name)>(                                           \
           findRuntimeFunction(library, #name, error))) == nullptr)                                \
    return false;
