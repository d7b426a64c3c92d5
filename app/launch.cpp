#include "app/launch.h"

#include "app/version.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char *usage = "usage: aurelophon [--help | --version]";

constexpr const char *help =
    "AURELOPHON, an aural-skills trainer: it shows six short fragments of music, plays one\n"
    "of them, and you pick the one you heard (mouse, or the keys 1 to 6).\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Environment:\n"
    "  AURELOPHON_SOUNDFONT  the SoundFont file for the built-in General-MIDI synthesiser\n"
    "  QT_QPA_PLATFORM       wayland to run natively on Wayland; by default a Wayland\n"
    "                        session runs the program through XWayland\n";

bool isSet(const char *name) {
  const char *value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

bool isOption(const char *argument, const char *option) {
  return std::strcmp(argument, option) == 0;
}

// An answer that could not be written is no success.
int answered() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout))
    return 0;
  std::fputs("aurelophon: cannot write to standard output\n", stderr);
  return 1;
}

} // namespace

std::optional<int> answerCommandLine(int argc, char **argv) {
  if (argc <= 1)
    return std::nullopt;
  if (argc == 2 && isOption(argv[1], "--help")) {
    std::printf("%s\n\n%s", usage, help);
    return answered();
  }
  if (argc == 2 && isOption(argv[1], "--version")) {
    std::printf("aurelophon %s\n", AURELOPHON_VERSION);
    return answered();
  }
  // The first argument that is not understood, or the second of two that are.
  const bool firstKnown = isOption(argv[1], "--help") || isOption(argv[1], "--version");
  std::fputs("aurelophon: unexpected argument '", stderr);
  // Control characters would break the message's single line.
  for (const char *c = argv[firstKnown ? 2 : 1]; *c != '\0'; ++c)
    std::fputc(static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f ? '?' : *c, stderr);
  std::fprintf(stderr, "'; %s\n", usage);
  return 2;
}

void chooseDisplayPlatform() {
  // Without an X server (no XWayland) Qt moves on to the next platform in the list.
  if (isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "xcb;wayland", 1);
}
