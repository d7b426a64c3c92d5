// aurelophon-tool: the program's headless companion, for golden tests and debugging.
#include "tools/commands.h"

#include <cstdio>
#include <span>
#include <string_view>
#include <vector>

namespace {

struct Subcommand {
  std::string_view name;
  int (*run)(std::span<const std::string_view>);
};

constexpr Subcommand subcommands[] = {
    {"generate", generateCommand},
    {"play", playCommand},
    {"layout", layoutCommand},
    {"draw", drawCommand},
};

int usage() {
  std::fputs("usage: aurelophon-tool COMMAND [OPTIONS]\ncommands:", stderr);
  for (const Subcommand &s : subcommands)
    std::fprintf(stderr, " %.*s", static_cast<int>(s.name.size()), s.name.data());
  std::fputc('\n', stderr);
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 2)
    return usage();
  const std::vector<std::string_view> args(argv + 2, argv + argc);
  for (const Subcommand &s : subcommands)
    if (s.name == argv[1])
      return s.run(args);
  return usage();
}
