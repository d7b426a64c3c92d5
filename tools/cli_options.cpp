/*
 * Turns a subcommand's option declarations into CLI11 options and reports the outcome of parsing
 * as an exit status. The integer options and the text options that write to a string all pass
 * through the text overload with a store function, where CLI11 runs the check before the store.
 * Targets are captured by reference, so they must outlive the call to parse. Declare every option
 * first, then call parse once; usageError serves both parse and callers that find a problem later.
 */
#include "tools/cli_options.h"

#include <CLI/CLI.hpp>

#include <cstdio>

// The defaults are copied into each option as it is added, so the policy has to be set before the
// first one.
SubcommandOptions::SubcommandOptions(const std::string &name, const std::string &description)
    : app_(std::make_unique<CLI::App>(description, "aurelophon-tool " + name)) {
  // A repeated option keeps its last value.
  app_->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  // Unknown arguments are reported by parse, in the order given.
  app_->allow_extras();
}

// Defined here because destroying the unique_ptr needs the complete CLI::App, which the header
// only declares.
SubcommandOptions::~SubcommandOptions() = default;

void SubcommandOptions::text(const std::string &flag, const std::string &help,
                             const std::string &typeName, Presence presence, Check check,
                             std::function<void(const std::string &)> store) {
  CLI::Option *option = app_->add_option_function<std::string>(flag, std::move(store), help);
  option->type_name(typeName)->required(presence == Presence::required);
  // An empty check accepts any text; wrapping it regardless would throw when the validator called
  // it.
  if (check)
    option->check(CLI::Validator([check](std::string &value) { return check(value); }, ""));
}

void SubcommandOptions::text(const std::string &flag, std::string &into, const std::string &help,
                             const std::string &typeName, Presence presence, Check check) {
  text(flag, help, typeName, presence, std::move(check),
       [&into](const std::string &value) { into = value; });
}

void SubcommandOptions::addInteger(const std::string &flag, const std::string &help, long lo,
                                   long hi, std::vector<long> allowed, Presence presence,
                                   std::function<void(long)> store) {
  // The same text serves as the type in the help and in the error message: "0..5" for a plain
  // range, "1|2|4" for a list.
  std::string range = std::to_string(lo) + ".." + std::to_string(hi);
  if (!allowed.empty()) {
    range.clear();
    for (long a : allowed)
      range += (range.empty() ? "" : "|") + std::to_string(a);
  }
  const auto read = [lo, hi, allowed](const std::string &value, long &number) {
    if (!parseInteger(value, lo, hi, number))
      return false;
    for (long a : allowed)
      if (a == number)
        return true;
    // No listed number matched, which is good only if there was no list.
    return allowed.empty();
  };
  text(
      flag, help, range, presence,
      [read, range](const std::string &value) -> std::string {
        long number = 0;
        return read(value, number) ? std::string()
                                   : "\"" + value + "\" is not an integer in " + range;
      },
      [read, store](const std::string &value) {
        // The check passes on only its verdict, so the text is read again here.
        long number = 0;
        if (read(value, number))
          store(number);
      });
}

void SubcommandOptions::flag(const std::string &flag, bool &into, const std::string &help) {
  app_->add_flag(flag, into, help);
}

// All three limits fit 16 bits, so the narrowing cast in integer loses nothing.
void SubcommandOptions::windowSize(WindowSize &size) {
  integer("--width", size.width, "client width", 0, 32767, {}, Presence::required);
  integer("--height", size.height, "client height", 0, 32767, {}, Presence::required);
  // A line taller than 8192 would put the status line (H - 4 L) beyond 16 bits.
  integer("--line-height", size.lineHeight, "the font's line height", 0, 8192, {},
          Presence::required);
}

int SubcommandOptions::usageError(const std::string &problem) const {
  std::fprintf(stderr, "aurelophon-tool: %s\n%s", problem.c_str(), app_->help().c_str());
  return 2;
}

bool SubcommandOptions::parse(std::span<const std::string_view> args, int &status) {
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app_->parse(reversed);
    // Unknown arguments don't throw; they are left over here, and only the first is named.
    if (app_->remaining_size() == 0)
      return true;
    status = usageError("unexpected argument \"" + app_->remaining().front() + "\"");
  } catch (const CLI::CallForHelp &) {
    // CallForHelp is itself a ParseError, so it must be caught before the general handler, which
    // would turn --help into status 2.
    std::fputs(app_->help().c_str(), stdout);
    status = 0;
  } catch (const CLI::ParseError &e) {
    status = usageError(e.what());
  }
  return false;
}
