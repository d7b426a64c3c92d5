// The desktop's scale, as the environment gives it to Qt and GTK programs. The program keeps
// to device pixels and turns the scale into the size of its fonts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The variables as they were when the window system started; empty when not set.
struct DesktopScaleSettings {
  std::optional<std::string> qtScaleFactor;        // QT_SCALE_FACTOR
  std::optional<std::string> qtScreenScaleFactors; // QT_SCREEN_SCALE_FACTORS
  std::optional<std::string> gdkScale;             // GDK_SCALE
};

// The scale of the screen at screenIndex named screenName: QT_SCALE_FACTOR times the screen's
// entry in QT_SCREEN_SCALE_FACTORS ("2;1.5", by position, or "HDMI-1=2;DP-1=1.5", by name)
// when either is set, else GDK_SCALE, else 1. Each value that is not a positive number
// (GDK_SCALE: a positive whole number) is left out, with a line in complaints naming it.
double desktopScaleOf(const DesktopScaleSettings &settings, int screenIndex,
                      std::string_view screenName, std::string &complaints);
