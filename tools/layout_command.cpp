// aurelophon-tool layout: the main window's layout for a client size and line height.
#include "notation/layout.h"
#include "tools/args.h"
#include "tools/commands.h"
#include "tools/window_size_args.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char *layoutUsage =
    "usage: aurelophon-tool layout --width W --height H --line-height L\n"
    "       (W and H 0..32767, L 0..8192)\n";

std::string json(const Placement &p) {
  return "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.width) +
         "," + std::to_string(p.height) + "]";
}

template <std::size_t n> std::string json(const Placement (&placements)[n]) {
  std::string out = "[";
  for (std::size_t i = 0; i < n; ++i)
    out += (i == 0 ? "" : ",") + json(placements[i]);
  return out + "]";
}

} // namespace

bool parseWindowSize(std::span<const std::string_view> args, std::size_t &at, long size[3],
                     bool seen[3], std::string &error) {
  static constexpr std::string_view flags[3] = {"--width", "--height", "--line-height"};
  // A line taller than 8192 would put the status line (H - 4 L) beyond 16 bits.
  static constexpr long largest[3] = {32767, 32767, 8192};
  for (int k = 0; k < 3; ++k) {
    if (args[at] != flags[k])
      continue;
    if (at + 1 >= args.size() || !parseInteger(args[at + 1], 0, largest[k], size[k])) {
      error = std::string(flags[k]) + " needs an integer in 0.." + std::to_string(largest[k]);
      return false;
    }
    seen[k] = true;
    at += 2;
    return true;
  }
  error = "unknown argument \"" + std::string(args[at]) + "\"";
  return false;
}

int layoutCommand(std::span<const std::string_view> args) {
  long size[3] = {};
  bool seen[3] = {};
  std::string error;
  for (std::size_t at = 0; at < args.size();)
    if (!parseWindowSize(args, at, size, seen, error))
      return usageError(layoutUsage, error);
  if (!seen[0] || !seen[1] || !seen[2])
    return usageError(layoutUsage, "--width, --height and --line-height are all needed");

  const MainWindowLayout layout =
      computeLayout(static_cast<std::int16_t>(size[0]), static_cast<std::int16_t>(size[1]),
                    static_cast<std::int16_t>(size[2]));
  const StaffMetrics &m = layout.staff;
  std::printf("{\"buttonUnit\":%d,\"commandButtons\":%s,\"exampleButtons\":%s,\"statusLine\":%s,"
              "\"lineSpacing\":%d,\"noteWidth\":%d,\"accidentalWidth\":%d,\"clefWidth\":%d,"
              "\"staffTop\":%d}\n",
              layout.buttonUnit, json(layout.commandButtons).c_str(),
              json(layout.exampleButtons).c_str(), json(layout.statusLine).c_str(), m.lineSpacing,
              m.noteWidth, m.accidentalWidth, m.clefWidth, m.staffTop);
  return 0;
}
