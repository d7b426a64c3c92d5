// aurelophon-tool: the program's headless companion, for golden tests and debugging.
// Each subcommand is a program of its own, aurelophon-tool-<name> in this program's folder,
// linked only with what it uses (generate and layout start without the synthesiser); this
// dispatcher runs it in its own place.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view subcommands[] = {"generate", "play", "layout", "draw"};

int usage() {
  std::fputs("Usage: aurelophon-tool COMMAND [OPTIONS]   (COMMAND --help for its options)\n"
             "commands:",
             stderr);
  for (std::string_view name : subcommands)
    std::fprintf(stderr, " %.*s", static_cast<int>(name.size()), name.data());
  std::fputc('\n', stderr);
  return 2;
}

// This program's folder, with a trailing slash, from the kernel rather than from argv[0]
// or the search path.
std::string ownFolder() {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0)
    return {};
  const std::string path(self, static_cast<std::size_t>(length));
  return path.substr(0, path.rfind('/') + 1);
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 2)
    return usage();
  for (std::string_view name : subcommands) {
    if (name != argv[1])
      continue;
    const std::string program = ownFolder() + "aurelophon-tool-" + std::string(name);
    std::vector<char *> arguments{const_cast<char *>(program.c_str())};
    arguments.insert(arguments.end(), argv + 2, argv + argc + 1);
    execv(program.c_str(), arguments.data());
    std::fprintf(stderr, "aurelophon-tool: cannot run %s: %s\n", program.c_str(),
                 std::strerror(errno));
    return 1;
  }
  return usage();
}
