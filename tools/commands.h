// The subcommands of aurelophon-tool. Each takes the arguments after its name and returns
// the process exit status: 0 done, 1 an output could not be written, 2 invalid arguments or
// input (generate: 3 the scripted draws ran out). Each parse function fills the globals the
// subcommand uses and its own record, and says whether to go on; status holds the exit
// status when not.
#pragma once

#include "tools/args.h"

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

struct GenerateArgs {
  long seed = -1;
  std::string drawsPath; // "-" for standard input; empty when seeded
  long count = 1;
};
bool parseGenerateArgs(std::span<const std::string_view> args, GenerateArgs &g, int &status);
// Prints count tests to out, drawing from draws (named drawsName) when g has no seed.
int runGenerate(const GenerateArgs &g, std::FILE *draws, const std::string &drawsName,
                std::FILE *out);
int generateCommand(std::span<const std::string_view> args);

struct PlayArgs {
  int mode = -1;
  std::string wavPath;
};
bool parsePlayArgs(std::span<const std::string_view> args, PlayArgs &p, int &status);
int playCommand(std::span<const std::string_view> args);

bool parseLayoutArgs(std::span<const std::string_view> args, WindowSize &size, int &status);
int layoutCommand(std::span<const std::string_view> args);

struct DrawArgs {
  WindowSize size;
  int example = -1;
  std::string out;
  bool focus = false;
  double scale = 1; // the desktop's scale, the font's dots per inch over 96
};
bool parseDrawArgs(std::span<const std::string_view> args, DrawArgs &d, int &status);
int drawCommand(std::span<const std::string_view> args);
