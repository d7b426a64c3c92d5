// The program started as for the main window tests, with helpers for its pop-up windows: the
// help text windows and the scorecard, found by their captions and read from their paintings.
#pragma once

#include "tests/shell/program_fixture.h"

#include <string>
#include <vector>

class PopupFixture : public ProgramFixture {
protected:
  void SetUp() override { start(true); }

  // The pop-ups first: they hold the main window as their owner.
  void TearDown() override {
    for (HWND popup : popups())
      DestroyWindow(popup);
    ProgramFixture::TearDown();
  }

  // Every top-level window of the program other than the main window.
  std::vector<HWND> popups() const {
    std::vector<HWND> found;
    for (QWidget *widget : QApplication::topLevelWidgets())
      // A window's own frame, not a menu or other top-level widget that belongs to it.
      if (HWND window = windowOfWidget(widget);
          window != nullptr && window != main && widgetOf(window) == widget)
        found.push_back(window);
    return found;
  }

  // The shown windows with that caption.
  std::vector<HWND> shown(const char *caption) const {
    std::vector<HWND> found;
    for (HWND window : popups())
      if (widgetOf(window)->isVisible() && widgetOf(window)->windowTitle() == caption)
        found.push_back(window);
    return found;
  }

  void command(HWND window, WPARAM id) {
    SendMessage(window, WM_COMMAND, id, 0);
    pump();
  }

  bool mainEnabled() const { return widgetOf(main)->isEnabled(); }
};
