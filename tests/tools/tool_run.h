// Runs aurelophon-tool as a person would and captures what it printed.
#pragma once

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// arguments is appended to the tool's path as shell words; stdinText is fed on stdin.
inline ToolRun runTool(const std::string &arguments, const std::string &stdinText = "") {
  char inPath[] = "/tmp/aurelophon-tool-in-XXXXXX";
  char errPath[] = "/tmp/aurelophon-tool-err-XXXXXX";
  const int inFd = mkstemp(inPath);
  const int errFd = mkstemp(errPath);
  if (inFd >= 0) {
    const auto written = write(inFd, stdinText.data(), stdinText.size());
    (void)written;
    close(inFd);
  }
  if (errFd >= 0)
    close(errFd);
  const std::string command =
      std::string(AURELOPHON_TOOL) + " " + arguments + " <" + inPath + " 2>" + errPath;
  ToolRun run;
  if (FILE *pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
      run.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  run.err = readFile(errPath);
  unlink(inPath);
  unlink(errPath);
  return run;
}
