// The help text windows with real widgets: their sizes and places, their lines, the texts
// without a closing backslash, and the main window disabled while they are shown.
#include "resources/resource_ids.h"
#include "shell/scorecard.h"
#include "shell/text_window.h"
#include "tests/shell/help_fixture.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The lines of a TEXT resource, read here on their own: the pieces before each CR LF, up to
// the backslash.
std::vector<std::string> linesOf(const char *name) {
  HRSRC resource = FindResource(testInstance(), name, "TEXT");
  // The size comes with the resource, so the text needs no terminating zero.
  std::string text(resource->bytes, resource->size);
  // Without a backslash find gives npos, and substr then keeps the whole text.
  text = text.substr(0, text.find('\\'));
  std::vector<std::string> lines;
  // Two CR LF in a row give an empty line, and a last piece with no CR LF after it is dropped:
  // "a\r\n\r\nb" gives "a" and "".
  for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

// The width in pixels, which GetTextExtent packs into the low word of its result; the height is in
// the high word. Trailing blanks count.
int widthOf(const std::string &line) {
  return LOWORD(
      static_cast<LPARAM>(GetTextExtent(nullptr, line.data(), static_cast<int>(line.size()))));
}

class HelpWindows : public PopupFixture {
protected:
  // A wrong number of windows is recorded as a failure but does not stop the test: none gives
  // null, several give the first. Callers therefore assert on the handle before using it.
  HWND openOnly(const char *caption) {
    const std::vector<HWND> found = shown(caption);
    EXPECT_EQ(found.size(), 1U) << caption;
    return found.empty() ? nullptr : found[0];
  }

  // Static, so that the lambdas without captures further down can call it.
  static QPushButton *closeButtonOf(HWND window) {
    return widgetOf(window)->findChild<QPushButton *>();
  }
};

TEST_F(HelpWindows, TheWorkedExampleSizesTheIntroduction) {
  // The metrics must be set before the command, because the window takes its size from them as it
  // is made. The introduction has 12 lines, and 4 more line heights are added, hence the 16 x 16
  // below.
  displayMetrics.charWidth = 7;
  displayMetrics.lineHeight = 16;
  command(main, cmdIntroduction);
  HWND help = openOnly("General Introduction");
  ASSERT_NE(help, nullptr);
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  // H = 16 x 16 + caption; the frame adds the caption around the client.
  EXPECT_EQ(clientOf(help)->height(), 256);
  const int height = 256 + caption;
  // The centring uses the height with the caption, not the client height alone.
  EXPECT_EQ(widgetOf(help)->y(), (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
  const QRect button = closeButtonOf(help)->geometry();
  EXPECT_EQ(button.size(), QSize(175, 24));
  EXPECT_EQ(button.y(), 256 - 56 + caption);
  EXPECT_EQ(button.x(), (clientOf(help)->width() - 175) / 2);
}

TEST_F(HelpWindows, EachTextIsSizedToItsLinesAndShowsThemAll) {
  const struct {
    WPARAM command;
    const char *text;
    const char *caption;
    // Written out as a number, so that a mistake in linesOf fails here and does not just shift the
    // expected sizes with it.
    std::size_t lines;
  } cases[] = {
      {cmdIntroduction, "IntroText", "General Introduction", 12},
      {cmdKeyboard, "KeysText", "Using the Keyboard", 14},
      {cmdMidiDetails, "MIDIText", "MIDI Details", 18},
      {cmdScoreHelp, "ScoreText", "Scorecard Help", 14},
  };
  const int charWidth = displayMetrics.charWidth;
  const int lineHeight = displayMetrics.lineHeight;
  // Set once some text has its widest line made wider by trailing blanks. Without such a text, the
  // size check could not tell a window measured with blanks from one measured without them.
  bool blanksWidenAWindow = false;
  for (const auto &c : cases) {
    // This command goes to the scorecard, not the main window, so the scorecard has to be opened
    // first; its handle is then read from the main window's extra words.
    if (c.command == cmdScoreHelp) {
      command(main, scoreButtonId);
      command(reinterpret_cast<HWND>(GetWindowLong(main, scorecardWindowWord)), c.command);
    } else {
      command(main, c.command);
    }
    HWND help = openOnly(c.caption);
    ASSERT_NE(help, nullptr) << c.caption;
    const std::vector<std::string> lines = linesOf(c.text);
    ASSERT_EQ(lines.size(), c.lines) << c.text;
    int widest = 0;
    int widestTrimmed = 0;
    for (const std::string &line : lines) {
      widest = std::max(widest, widthOf(line));
      // For an empty or all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so
      // the trimmed line is empty.
      widestTrimmed =
          std::max(widestTrimmed, widthOf(line.substr(0, line.find_last_not_of(' ') + 1)));
    }
    blanksWidenAWindow = blanksWidenAWindow || widest > widestTrimmed;
    // One character width is left on each side of the widest line. The height is the lines plus
    // four: 14 lines take 18 line heights.
    const QSize client(widest + 2 * charWidth, static_cast<int>(lines.size() + 4) * lineHeight);
    EXPECT_EQ(clientOf(help)->size(), client) << c.text;
    const int height = client.height() + GetSystemMetrics(SM_CYCAPTION);
    EXPECT_EQ(widgetOf(help)->pos(), QPoint((GetSystemMetrics(SM_CXSCREEN) - client.width()) / 2,
                                            (GetSystemMetrics(SM_CYSCREEN) - height) / 2))
        << c.text;

    // Every line as it is, blanks included, from one line height down; empty ones too.
    const std::vector<PaintedTextProbe> painted = paintedTextsOf(help);
    // Fatal, because the loop below indexes both lists by the same count.
    ASSERT_EQ(painted.size(), lines.size()) << c.text;
    // The same lines for a screen reader, as one text, without the blanks that end them.
    std::vector<std::string> offered;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(painted[i].text, lines[i]) << c.text << " line " << i + 1;
      EXPECT_EQ(painted[i].x, charWidth);
      EXPECT_EQ(painted[i].y, static_cast<int>(i + 1) * lineHeight);
      offered.push_back(lines[i].substr(0, lines[i].find_last_not_of(' ') + 1));
    }
    EXPECT_EQ(offeredLines(help), offered) << c.text;

    // The Close Window button has the focus; the main window is disabled.
    QPushButton *close = closeButtonOf(help);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("Close Window"));
    EXPECT_EQ(QApplication::focusWidget(), close) << c.text;
    EXPECT_FALSE(mainEnabled()) << c.text;
    // Each case closes its window before the next one opens, so the disabled main window seen
    // there is the new help's doing.
    QTest::mouseClick(close, Qt::LeftButton);
    pump();
    EXPECT_TRUE(shown(c.caption).empty()) << c.text;
    EXPECT_TRUE(mainEnabled()) << c.text;
  }
  EXPECT_TRUE(blanksWidenAWindow);
}

TEST_F(HelpWindows, ATextEndsAtItsDataWithoutABackslash) {
  // A last piece counts as a line if it ends in CR, even with no LF after it, so "Only" is kept
  // while "Three" is not. linesOf would drop both, which is why the expected lines are spelled out
  // here.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"One\r\nTwo  \r\nThree", {"One", "Two  "}},
      {"Only\r", {"Only"}},
      {"", {}},
  };
  for (const auto &[bytes, lines] : cases) {
    // Exactly the text's bytes, so that reading one past them is caught.
    const auto data = std::make_unique<char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), data.get());
    // The resource points into data, so both must outlive the window and the loaded handle; they
    // last until the end of the round.
    const TextResourceData unended{"Unended", data.get(), bytes.size()};
    HGLOBAL loaded = LoadResource(testInstance(), &unended);
    ASSERT_TRUE(openTextWindow(testInstance(), main, loaded, idsIntroductionHelp));
    pump();
    HWND help = openOnly("General Introduction");
    ASSERT_NE(help, nullptr);
    // The empty text still gets a window, four line heights tall.
    EXPECT_EQ(clientOf(help)->height(),
              static_cast<int>(lines.size() + 4) * displayMetrics.lineHeight);
    std::vector<std::string> painted;
    for (const PaintedTextProbe &t : paintedTextsOf(help))
      painted.push_back(t.text);
    EXPECT_EQ(painted, lines);
    // The window goes before its text is freed, and before the next round, where openOnly expects
    // a single window with this caption.
    DestroyWindow(help);
    FreeResource(loaded);
  }
}

TEST_F(HelpWindows, EveryWayOfClosingEnablesTheMainWindowAgain) {
  const std::pair<const char *, std::function<void(HWND)>> ways[] = {
      {"click", [](HWND help) { QTest::mouseClick(closeButtonOf(help), Qt::LeftButton); }},
      {"Enter", [](HWND help) { QTest::keyClick(closeButtonOf(help), Qt::Key_Return); }},
      {"Space", [](HWND help) { QTest::keyClick(closeButtonOf(help), Qt::Key_Space); }},
      {"window manager", [](HWND help) { widgetOf(help)->close(); }},
  };
  for (const auto &[name, close] : ways) {
    command(main, cmdMidiDetails);
    HWND help = openOnly("MIDI Details");
    ASSERT_NE(help, nullptr) << name;
    ASSERT_FALSE(mainEnabled()) << name;
    close(help);
    pump();
    // The handle no longer leads to a widget: the window is destroyed, not just hidden.
    EXPECT_EQ(widgetOf(help), nullptr) << name;
    EXPECT_TRUE(mainEnabled()) << name;
  }
}

TEST_F(HelpWindows, OneWindowPerRequestAndEachPaintingDisablesTheOwnerAgain) {
  command(main, cmdIntroduction);
  command(main, cmdIntroduction);
  EXPECT_EQ(shown("General Introduction").size(), 2U);
  for (HWND extra : shown("General Introduction"))
    DestroyWindow(extra);
  // Gives the second half an enabled main window to start from, whatever the two destroyed windows
  // left behind.
  EnableWindow(main, true);

  command(main, cmdIntroduction);
  command(main, cmdKeyboard);
  HWND intro = openOnly("General Introduction");
  HWND keys = openOnly("Using the Keyboard");
  ASSERT_NE(keys, nullptr);
  EXPECT_FALSE(mainEnabled());
  // Closing one enables the main window although the other is still shown...
  QTest::mouseClick(closeButtonOf(intro), Qt::LeftButton);
  pump();
  EXPECT_EQ(widgetOf(intro), nullptr);
  EXPECT_TRUE(widgetOf(keys)->isVisible());
  EXPECT_TRUE(mainEnabled());
  // ... until the other is painted again.
  InvalidateRect(keys, nullptr, false);
  // InvalidateRect only marks the window for painting; the paint that disables the main window
  // happens while the messages are pumped.
  pump();
  EXPECT_FALSE(mainEnabled());
  command(keys, closeWindowButtonId);
  EXPECT_TRUE(mainEnabled());
}

} // namespace
