// aurelophon-tool-play, the program that aurelophon-tool play runs.
#include "tools/commands.h"

#include <string_view>
#include <vector>

int main(int argc, char **argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return playCommand(args);
}
