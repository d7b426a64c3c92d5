// Libraries that the program can run without, or that only one of its threads uses (the
// synthesiser, the sound output, the MIDI sequencer), are loaded at run time by the thread
// that first needs them, not by the system before the program starts: start-up then maps
// only what the window needs. A library once loaded stays for the rest of the run.
#pragma once

#include <mutex>
#include <string>

// Loads the library by the name it is run under (its SONAME); nullptr, with why in error,
// when it cannot be loaded.
void *openRuntimeLibrary(const char *soname, std::string &error);

// The address of a function of a loaded library; nullptr, with why in error, when missing.
void *findRuntimeFunction(void *library, const char *name, std::string &error);

// Held while the engine's threads load or unload libraries: by RuntimeLibrary::load, and
// around the calls into libraries that load others themselves (ALSA reading its
// configuration, SDL starting and stopping its audio, opening and closing a device). The
// dynamic loader serialises these anyway, but out of ThreadSanitizer's sight, which would
// take the memory the loader hands from one to the next for a race. Also held where one
// library reads another's state as it starts: FluidSynth's settings list SDL's audio
// devices, which SDL's start and stop on another thread change.
std::mutex &libraryLoading();

// A table of a library's functions, each member named and typed after the function it
// holds: LIBRARY_FUNCTIONS(F) lists F(name) for each, and the table is declared with
//   struct Table { LIBRARY_FUNCTIONS(RUNTIME_FUNCTION_MEMBER) };
//   bool findTable(Table &table, void *library, std::string &error) {
//     LIBRARY_FUNCTIONS(RUNTIME_FUNCTION_FIND)
//     return true;
//   }
//   RuntimeLibrary<Table> library(soname, findTable);
#define RUNTIME_FUNCTION_MEMBER(name) decltype(&::name) name = nullptr;
#define RUNTIME_FUNCTION_FIND(name)                                                                \
  if ((table.name = reinterpret_cast<decltype(&::name)>(                                           \
           findRuntimeFunction(library, #name, error))) == nullptr)                                \
    return false;

// The library and its table, loaded on the first call of load from any thread.
template <typename Table> class RuntimeLibrary {
public:
  using Fill = bool (*)(Table &table, void *library, std::string &error);
  RuntimeLibrary(const char *name, Fill fillTable) : soname(name), fill(fillTable) {}

  // Whether the library and every function of the table are there; why not in error.
  bool load(std::string &error) {
    std::call_once(once, [this] {
      const std::lock_guard lock(libraryLoading());
      void *library = openRuntimeLibrary(soname, why);
      loaded = library != nullptr && fill(functions, library, why);
    });
    if (!loaded)
      error = why;
    return loaded;
  }
  bool load() {
    std::string ignored;
    return load(ignored);
  }

  // Filled once load has returned true.
  Table functions;

private:
  const char *soname;
  Fill fill;
  std::once_flag once;
  bool loaded = false;
  std::string why;
};
