/*
 * Stream and file helpers for the subcommands. readInput and writeFile return false and hand the
 * caller a message; finishOutput prints its own and returns an exit code, 0 or 1.
 */
#include "tools/tool_io.h"

#include <cerrno>
#include <cstring>

bool readInput(std::FILE *in, std::string &text, std::string &error) {
  text.clear();
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
    // Tested before appending, so text never exceeds inputLimit; exactly the limit passes.
    if (text.size() + n > inputLimit) {
      error = "longer than 1 MiB, more than any test takes";
      return false;
    }
    text.append(buffer, n);
  }
  if (std::ferror(in)) {
    error = std::string("cannot be read: ") + std::strerror(errno);
    return false;
  }
  return true;
}

int finishOutput(std::FILE *out, const char *what) {
  // An earlier failed write can leave the stream's error flag set; clearing errno keeps an
  // unrelated reason out of the message.
  errno = 0;
  if (std::fflush(out) == 0 && !std::ferror(out))
    return 0;
  std::fprintf(stderr, "aurelophon-tool: cannot write %s: %s\n", what,
               errno != 0 ? std::strerror(errno) : "write error");
  return 1;
}

bool writeFile(const std::string &path, const std::vector<std::uint8_t> &bytes,
               std::string &error) {
  std::FILE *file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  errno = 0;
  // A short write does not return at once, so the file is still closed below.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The last bytes reach the file only when it is closed.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    error = "cannot write " + path + ": " + (errno != 0 ? std::strerror(errno) : "write error");
    return false;
  }
  return true;
}
