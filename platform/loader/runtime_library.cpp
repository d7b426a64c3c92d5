#include "platform/loader/runtime_library.h"

#include <dlfcn.h>

void *openRuntimeLibrary(const char *soname, std::string &error) {
  // Each library keeps its symbols to itself: two libraries that bring the same names (two
  // versions of one dependency) do not take each other's.
  void *library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char *why = dlerror();
    error = std::string("cannot load ") + soname + (why ? std::string(": ") + why : "");
  }
  return library;
}

std::mutex &libraryLoading() {
  static std::mutex loading;
  return loading;
}

void *findRuntimeFunction(void *library, const char *name, std::string &error) {
  void *function = dlsym(library, name);
  if (function == nullptr)
    error = std::string("the library has no function ") + name;
  return function;
}
