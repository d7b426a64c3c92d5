// aurelophon-tool layout: the main window's layout for a client size and line height.
#include "notation/layout.h"
#include "tools/cli_options.h"
#include "tools/commands.h"
#include "tools/tool_io.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

using Json = nlohmann::ordered_json;

// A placement becomes four numbers in the fixed order x, y, width, height, without keys, so a
// reader depends on that order.
Json toJson(const Placement &p) {
  return Json::array({p.x, p.y, p.width, p.height});
}

// Taking the array by reference lets n be deduced, so each element is written, and the inner call
// picks the overload above.
template <std::size_t n> Json toJson(const Placement (&placements)[n]) {
  Json array = Json::array();
  for (const Placement &p : placements)
    array.push_back(toJson(p));
  return array;
}

} // namespace

bool parseLayoutArgs(std::span<const std::string_view> args, WindowSize &size, int &status) {
  SubcommandOptions options("layout", "Prints the main window's layout for a client size and "
                                      "line height as one line of JSON.");
  options.windowSize(size);
  return options.parse(args, status);
}

int layoutCommand(std::span<const std::string_view> args) {
  WindowSize size;
  int status = 0;
  if (!parseLayoutArgs(args, size, status))
    return status;

  const MainWindowLayout layout = computeLayout(size.width, size.height, size.lineHeight);
  // The staff measures sit in their own struct but are written flat, beside the button fields.
  const StaffMetrics &m = layout.staff;
  Json json;
  json["buttonUnit"] = layout.buttonUnit;
  json["commandButtons"] = toJson(layout.commandButtons);
  json["exampleButtons"] = toJson(layout.exampleButtons);
  json["statusLine"] = toJson(layout.statusLine);
  json["lineSpacing"] = m.lineSpacing;
  json["noteWidth"] = m.noteWidth;
  json["accidentalWidth"] = m.accidentalWidth;
  json["clefWidth"] = m.clefWidth;
  json["staffTop"] = m.staffTop;
  std::printf("%s\n", json.dump().c_str());
  // The flush brings out a write failure that printf left in the buffer, and its result becomes
  // the exit code.
  return finishOutput(stdout, "standard output");
}
