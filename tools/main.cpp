// aurelophon-tool: the program's headless companion, for golden tests and debugging.
// Each subcommand is a program of its own, aurelophon-tool-<name> in this program's folder,
// linked only with what it uses (generate and layout start without the synthesiser); this
// dispatcher runs it in its own place.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unistd.h>

// Only the C library is used here, so that the dispatcher loads nothing else before the
// subcommand's program does.
namespace {

constexpr std::string_view subcommands[] = {"generate", "play", "layout", "draw"};

void printUsage(std::FILE *to) {
  std::fputs("Usage: aurelophon-tool COMMAND [OPTIONS]   (COMMAND --help for its options)\n"
             "commands:",
             to);
  for (std::string_view name : subcommands)
    std::fprintf(to, " %.*s", static_cast<int>(name.size()), name.data());
  std::fputc('\n', to);
}

int usage() {
  printUsage(stderr);
  return 2;
}

// Asked for, the usage is the answer: on standard output, with status 0 as a command's
// --help has, or 1 when it cannot be written.
int help() {
  printUsage(stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "aurelophon-tool: cannot write standard output: %s\n",
                 std::strerror(errno));
    return 1;
  }
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 2)
    return usage();
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    return help();
  for (std::string_view name : subcommands) {
    if (name != argv[1])
      continue;
    // This program's folder from the kernel, rather than from argv[0] or the search path.
    char program[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program);
    int folder = length > 0 ? static_cast<int>(length) : 0;
    while (folder > 0 && program[folder - 1] != '/')
      --folder;
    // Without its folder a bare name would be looked up in the working folder.
    if (folder == 0) {
      std::fputs("aurelophon-tool: cannot find the folder of this program\n", stderr);
      return 1;
    }
    if (std::snprintf(program + folder, sizeof program - static_cast<size_t>(folder),
                      "aurelophon-tool-%.*s", static_cast<int>(name.size()),
                      name.data()) >= static_cast<int>(sizeof program) - folder) {
      std::fputs("aurelophon-tool: the path of this program is too long\n", stderr);
      return 1;
    }
    // The subcommand's program sees its own path first, then the arguments after the name.
    argv[1] = program;
    execv(program, argv + 1);
    std::fprintf(stderr, "aurelophon-tool: cannot run %s: %s\n", program, std::strerror(errno));
    return 1;
  }
  return usage();
}
