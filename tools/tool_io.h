// The tool's standard input and output: a bounded read and checked writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A test as generate prints it is about 2 KB; standard input beyond this is refused.
inline constexpr std::size_t inputLimit = 1 << 20;

// Reads all of in into text. False, with the reason in error, on a read error or when in
// holds more than inputLimit bytes; it stops reading there.
bool readInput(std::FILE *in, std::string &text, std::string &error);

// Flushes out (named what in the message) and reports a write that failed: prints
// "aurelophon-tool: cannot write <what>: <reason>" and gives status 1, otherwise 0.
int finishOutput(std::FILE *out, const char *what);

// Writes bytes to path and closes it. False, with "cannot write <path>: <reason>" in error,
// when any of it could not be written.
bool writeFile(const std::string &path, const std::vector<std::uint8_t> &bytes, std::string &error);
