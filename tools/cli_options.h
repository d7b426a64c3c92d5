// A subcommand's options and their parsing, on CLI11. Only cli_options.cpp includes the
// library, whose header takes seconds to compile.
#pragma once

#include "tools/args.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

enum class Presence { optional, required };

class SubcommandOptions {
public:
  // name as the user types it after aurelophon-tool; description heads the usage.
  SubcommandOptions(const std::string &name, const std::string &description);
  ~SubcommandOptions();

  // What is wrong with the text of a value, or nothing when it is good.
  using Check = std::function<std::string(const std::string &)>;

  // A decimal integer within lo..hi, and among allowed if given: the text is read here, not
  // by CLI11, which would take 010 for octal and 0x10 for hex.
  template <typename T>
  void integer(const std::string &flag, T &into, const std::string &help, long lo, long hi,
               std::vector<long> allowed = {}, Presence presence = Presence::optional) {
    addInteger(flag, help, lo, hi, std::move(allowed), presence,
               [&into](long value) { into = static_cast<T>(value); });
  }
  // A value of any text that check accepts; store receives it.
  void text(const std::string &flag, const std::string &help, const std::string &typeName,
            Presence presence, Check check, std::function<void(const std::string &)> store);
  void text(const std::string &flag, std::string &into, const std::string &help,
            const std::string &typeName, Presence presence = Presence::optional, Check check = {});
  void flag(const std::string &flag, bool &into, const std::string &help);
  // --width, --height and --line-height, all required.
  void windowSize(WindowSize &size);

  // Parses args into the options. --help prints the usage to standard output and gives
  // status 0; a bad argument prints "aurelophon-tool: <problem>" and the usage to standard
  // error and gives status 2. True only when the subcommand should go on.
  bool parse(std::span<const std::string_view> args, int &status);
  // A problem found after parsing, reported the same way; gives status 2.
  int usageError(const std::string &problem) const;

private:
  void addInteger(const std::string &flag, const std::string &help, long lo, long hi,
                  std::vector<long> allowed, Presence presence, std::function<void(long)> store);

  std::unique_ptr<CLI::App> app_;
};
