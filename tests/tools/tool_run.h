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

// Runs a shell command line and captures its standard output and exit status; errPath
// receives its standard error.
inline ToolRun runShell(const std::string &command, const std::string &errPath) {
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
  unlink(errPath.c_str());
  return run;
}

// arguments is appended to the tool's path as shell words (a redirection among them applies
// to the tool); stdinText is fed on stdin.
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
  const ToolRun run = runShell(
      std::string(AURELOPHON_TOOL) + " " + arguments + " <" + inPath + " 2>" + errPath, errPath);
  unlink(inPath);
  return run;
}

// Feeds the tool from the shell command source (an endless one, say) and stops it after 20
// seconds with status 124, so that a tool that never stops reading fails instead of hanging.
// Outside the sanitizer build, whose shadow memory needs the address space, the tool also
// gets at most 1 GB of it.
inline ToolRun runToolFrom(const std::string &source, const std::string &arguments) {
  char errPath[] = "/tmp/aurelophon-tool-err-XXXXXX";
  const int errFd = mkstemp(errPath);
  if (errFd >= 0)
    close(errFd);
#if defined(__SANITIZE_ADDRESS__)
  const std::string memoryLimit;
#else
  const std::string memoryLimit = "ulimit -v 1000000; ";
#endif
  return runShell(memoryLimit + source + " | timeout 20 " + AURELOPHON_TOOL + " " + arguments +
                      " 2>" + errPath,
                  errPath);
}
