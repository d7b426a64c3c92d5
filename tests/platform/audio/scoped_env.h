// An environment variable changed for the life of one object, as the tests need it.
#pragma once

#include <cstdlib>
#include <string>

// Sets (or with nullptr removes) an environment variable for the life of the object.
struct ScopedEnv {
  std::string name;
  std::string saved;
  bool wasSet;
  ScopedEnv(const char *n, const char *value) : name(n) {
    const char *old = std::getenv(n);
    wasSet = old != nullptr;
    saved = old ? old : "";
    if (value)
      setenv(n, value, 1);
    else
      unsetenv(n);
  }
  ScopedEnv(const char *n, const std::string &value) : ScopedEnv(n, value.c_str()) {}
  ~ScopedEnv() {
    if (wasSet)
      setenv(name.c_str(), saved.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};
