/*
 * Reduces the scale settings to one factor, using a strict number parser and a walk through the
 * list of screens. If either Qt setting has text, the GTK one is not looked at, even when the Qt
 * text is refused. A refused value leaves its factor at 1, and its line is appended to complaints,
 * which keeps what it already held.
 */
#include "platform/window/desktop_scale.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// The whole text must be the number: "1.5x", "0", "inf" and an overflowing value are refused, and
// value then stays as it was.
bool positiveNumber(const std::string &text, double &value) {
  if (text.empty())
    return false;
  char *end = nullptr;
  errno = 0;
  const double parsed = std::strtod(text.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(parsed) || parsed <= 0)
    return false;
  value = parsed;
  return true;
}

void complain(std::string &complaints, const char *name, std::string_view value,
              const char *wanted) {
  complaints +=
      std::string(name) + " \"" + std::string(value) + "\" is not " + wanted + " and is left out\n";
}

// The entry for the screen in a list of "factor" (by position) or "name=factor" entries.
double screenFactor(const std::string &list, int screenIndex, std::string_view screenName,
                    std::string &complaints) {
  double factor = 1;
  int index = 0;
  // The index grows for empty and refused entries too, so in "2;;1.5" the 1.5 belongs to screen 2.
  for (std::size_t start = 0; start <= list.size(); ++index) {
    std::size_t end = list.find(';', start);
    if (end == std::string::npos)
      end = list.size();
    const std::string entry = list.substr(start, end - start);
    start = end + 1;
    // Splitting at the last = allows one within a screen's name.
    const std::size_t equals = entry.rfind('=');
    const bool named = equals != std::string::npos;
    const std::string number = named ? entry.substr(equals + 1) : entry;
    double value = 0;
    if (!positiveNumber(number, value)) {
      if (!entry.empty())
        complain(complaints, "QT_SCREEN_SCALE_FACTORS entry", entry, "a positive number");
      continue;
    }
    // A later matching entry replaces an earlier one.
    if (named ? std::string_view(entry).substr(0, equals) == screenName : index == screenIndex)
      factor = value;
  }
  return factor;
}

} // namespace

double desktopScaleOf(const DesktopScaleSettings &settings, int screenIndex,
                      std::string_view screenName, std::string &complaints) {
  const auto given = [](const std::optional<std::string> &v) { return v && !v->empty(); };
  if (given(settings.qtScaleFactor) || given(settings.qtScreenScaleFactors)) {
    double scale = 1;
    if (given(settings.qtScaleFactor) && !positiveNumber(*settings.qtScaleFactor, scale)) {
      complain(complaints, "QT_SCALE_FACTOR", *settings.qtScaleFactor, "a positive number");
      scale = 1;
    }
    if (given(settings.qtScreenScaleFactors))
      scale *= screenFactor(*settings.qtScreenScaleFactors, screenIndex, screenName, complaints);
    return scale;
  }
  if (given(settings.gdkScale)) {
    double scale = 0;
    if (positiveNumber(*settings.gdkScale, scale) && scale == std::floor(scale))
      return scale;
    complain(complaints, "GDK_SCALE", *settings.gdkScale, "a positive whole number");
  }
  return 1;
}
