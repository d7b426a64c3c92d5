// Argument parsing shared by the subcommands, on CLI11.
#pragma once

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Parses all of text as a decimal integer within lo..hi.
inline bool parseInteger(std::string_view text, long lo, long hi, long &value) {
  long parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size() || parsed < lo || parsed > hi)
    return false;
  value = parsed;
  return true;
}

// An integer option: a decimal integer within lo..hi, and among allowed if given. CLI11's own
// conversion would read 010 as octal and 0x10 as hex, so the text is checked here and handed
// on without leading zeros.
template <typename T>
CLI::Option *addInteger(CLI::App &app, const std::string &flag, T &into, const std::string &help,
                        long lo, long hi, std::vector<long> allowed = {}) {
  std::string range = std::to_string(lo) + ".." + std::to_string(hi);
  if (!allowed.empty()) {
    range.clear();
    for (long a : allowed)
      range += (range.empty() ? "" : "|") + std::to_string(a);
  }
  const CLI::Validator decimal(
      [lo, hi, allowed, range](std::string &text) -> std::string {
        long value = 0;
        bool ok = parseInteger(text, lo, hi, value);
        if (ok && !allowed.empty()) {
          ok = false;
          for (long a : allowed)
            ok = ok || a == value;
        }
        if (!ok)
          return "\"" + text + "\" is not an integer in " + range;
        text = std::to_string(value);
        return {};
      },
      "");
  return app.add_option(flag, into, help)->transform(decimal)->type_name(range);
}

// A subcommand's parser, named as the user types it.
struct SubcommandParser : CLI::App {
  SubcommandParser(const std::string &name, const std::string &description)
      : CLI::App(description, "aurelophon-tool " + name) {
    // A repeated option keeps its last value.
    option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
};

// A problem with the arguments: "aurelophon-tool: <problem>" and the usage on standard
// error; gives status 2.
inline int usageError(const CLI::App &app, const std::string &problem) {
  std::fprintf(stderr, "aurelophon-tool: %s\n%s", problem.c_str(), app.help().c_str());
  return 2;
}

// Parses args into app's options. --help prints the usage to standard output and gives
// status 0; a bad argument prints "aurelophon-tool: <problem>" and the usage to standard
// error and gives status 2. True only when the subcommand should go on.
inline bool parseArguments(CLI::App &app, std::span<const std::string_view> args, int &status) {
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  app.allow_extras();
  try {
    app.parse(reversed);
    if (app.remaining_size() == 0)
      return true;
    status = usageError(app, "unexpected argument \"" + app.remaining().front() + "\"");
  } catch (const CLI::CallForHelp &) {
    std::fputs(app.help().c_str(), stdout);
    status = 0;
  } catch (const CLI::ParseError &e) {
    std::fprintf(stderr, "aurelophon-tool: %s\n%s", e.what(), app.help().c_str());
    status = 2;
  }
  return false;
}

// The main window's client size and line height, as layout and draw take them.
struct WindowSize {
  std::int16_t width = 0, height = 0, lineHeight = 0;
};

inline void addWindowSizeOptions(CLI::App &app, WindowSize &size) {
  addInteger(app, "--width", size.width, "client width", 0, 32767)->required();
  addInteger(app, "--height", size.height, "client height", 0, 32767)->required();
  // A line taller than 8192 would put the status line (H - 4 L) beyond 16 bits.
  addInteger(app, "--line-height", size.lineHeight, "the font's line height", 0, 8192)->required();
}
