// Start-up, the main window, its keys and commands, and the way out, with real widgets.
#include "notation/draw_example.h"
#include "notation/drawing_objects.h"
#include "notation/layout.h"
#include "platform/clock/virtual_clock.h"
#include "platform/gdi/gdi_probes.h"
#include "platform/module/module_probes.h"
#include "platform/ports/mpu401_device.h"
#include "platform/ports/port_bus.h"
#include "platform/window/window_probes.h"
#include "shell/display_metrics.h"
#include "shell/main_window.h"
#include "shell/start_up.h"
#include "sound/sound_settings.h"
#include "tests/platform/window/dialog_driver.h"
#include "tests/platform/window/window_test_support.h"
#include "tests/shell/program_fixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Starts the program afresh for each test with no MIDI out, then drives its main window by
// resizing, keys, mouse clicks and sent messages. Results are read from two sides: the real
// widgets (geometry, text, focus, enabled state) and the program's globals, such as the display
// metrics, sound settings and test state. A message loop run by pump() stands between an action
// and its check wherever the effect may be queued. Dialogs and message boxes get their answer
// arranged before the action that opens them.
class MainWindow : public ProgramFixture {
protected:
  void SetUp() override { start(false); }

  // Twice at most: a narrow bar may wrap its entries onto a second row after the first.
  void resizeClient(int width, int height) {
    // The difference between window height and client height is what the menu bar takes, so it is
    // added to the wanted height. If the bar takes 20, a client of 200 x 60 asks for a window of
    // 80; if it then wraps and takes 40, the client is only 40 high, and the second pass asks for
    // 100.
    for (int attempt = 0; attempt < 2 && clientOf(main)->size() != QSize(width, height);
         ++attempt) {
      widgetOf(main)->resize(width, height + widgetOf(main)->height() - clientOf(main)->height());
      pump();
    }
  }

  static QRect placed(HWND control) { return widgetOf(control)->geometry(); }
  static QRect rect(const Placement &p) { return QRect(p.x, p.y, p.width, p.height); }
};

TEST_F(MainWindow, StartUpPlacesTheWindowAndMeasuresScreenAndFont) {
  EXPECT_EQ(displayMetrics.screenWidth, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(displayMetrics.screenHeight, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(widgetOf(main)->pos(),
            QPoint(displayMetrics.screenWidth / 20, displayMetrics.screenHeight / 20));
  EXPECT_EQ(widgetOf(main)->windowTitle(), QStringLiteral("AURELOPHON"));
  // From the first WM_SIZE on, the client size.
  EXPECT_EQ(displayMetrics.clientWidth, clientOf(main)->width());
  EXPECT_EQ(displayMetrics.clientHeight, clientOf(main)->height());
  // The resize test passes this same line height of 14 to computeLayout, so a change of font
  // metrics has to be made in both places.
  EXPECT_EQ(displayMetrics.charWidth, 6);
  EXPECT_EQ(displayMetrics.lineHeight, 14);
  EXPECT_EQ(GetWindowLong(main, 0), 0);
  EXPECT_NE(linePens.dotted, nullptr);
  EXPECT_EQ(staffMetrics.lineWeight, 1);
}

TEST_F(MainWindow, ControlsCarryTheirTextsAndFlags) {
  const struct {
    HWND control;
    const char *text;
    // Only Start and Exit can be used before a test exists. The ampersands stay in the compared
    // texts because QPushButton::text() returns them.
    bool enabled;
  } buttons[] = {{startButton, "&Start", true},
                 {againButton, "&Again", false},
                 {scoreButton, "S&core", false},
                 {playButton, "&Play", false},
                 {exitButton, "E&xit", true}};
  for (const auto &b : buttons) {
    auto *button = qobject_cast<QPushButton *>(widgetOf(b.control));
    ASSERT_NE(button, nullptr) << b.text;
    EXPECT_EQ(button->text(), QString::fromLatin1(b.text));
    EXPECT_EQ(button->isEnabled(), b.enabled) << b.text;
  }
  auto *status = qobject_cast<QLabel *>(widgetOf(statusLine));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(), QStringLiteral("SELECT Start BUTTON TO BEGIN"));
  // The alignment also holds vertical flags, so it is masked before comparing.
  EXPECT_EQ(status->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
  // Each example has been drawn in full: its staff is on the button.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(testState.drawPending[i], 0) << i;
    int width = 0, height = 0;
    const std::uint8_t *pixels = ownerDrawPixels(exampleButtons[i], &width, &height);
    ASSERT_NE(pixels, nullptr) << i;
    const int staffLine = staffMetrics.staffTop;
    // The pixels are one byte each, row after row, and 0 is the drawn line. With a width of 100
    // and the staff at row 20, the index is 2050, the middle of the top staff line.
    EXPECT_EQ(pixels[staffLine * width + width / 2], 0) << i;
  }
}

TEST_F(MainWindow, EveryResizeLaysOutTheControlsAndAppliesTheFlags) {
  const QSize sizes[] = {{640, 400}, {1000, 700}, {300, 120}, {1425, 900}, {200, 60}};
  // Only the flag changes here; the Play button itself is still disabled. The enabled checks in
  // the loop therefore pass only if a resize carries the flags over to the widgets.
  buttonEnabled[3] = 1; // as the test flow leaves Play
  for (const QSize &size : sizes) {
    resizeClient(size.width(), size.height());
    // The expected layout is computed from the requested size, so a client of another size would
    // make every later comparison meaningless.
    ASSERT_EQ(clientOf(main)->size(), size);
    const MainWindowLayout expected = computeLayout(static_cast<std::int16_t>(size.width()),
                                                    static_cast<std::int16_t>(size.height()), 14);
    // Same order as buttonEnabled and the layout's commandButtons: index 3 is Play in all three.
    const HWND commands[5] = {startButton, againButton, scoreButton, playButton, exitButton};
    for (int b = 0; b < 5; ++b) {
      EXPECT_EQ(placed(commands[b]), rect(expected.commandButtons[b])) << b;
      EXPECT_EQ(widgetOf(commands[b])->isEnabled(), buttonEnabled[b] != 0) << b;
    }
    for (int e = 0; e < 6; ++e) {
      const Placement &p = expected.exampleButtons[e];
      EXPECT_EQ(placed(exampleButtons[e]).topLeft(), QPoint(p.x, p.y)) << e;
      // A widget cannot be narrower than nothing, so a computed width of -4 is expected as 0 on
      // the button.
      EXPECT_EQ(placed(exampleButtons[e]).width(), std::max<int>(p.width, 0)) << e;
    }
    EXPECT_EQ(placed(statusLine), rect(expected.statusLine));
    EXPECT_EQ(staffMetrics.lineSpacing, expected.staff.lineSpacing);
  }
  // The glyph cache is replaced, never added to: seven contexts, seven scaled bitmaps beside
  // the seven loaded ones.
  EXPECT_EQ(liveDeviceContexts(), 7);
  // Five resizes that each left their seven scaled bitmaps behind would give 49 here instead of
  // 14.
  EXPECT_EQ(liveBitmaps(), 14);
  EXPECT_EQ(livePens(), 3);
}

TEST_F(MainWindow, KeysReachTheirCommandsWithTheButtonsDisabled) {
  ASSERT_FALSE(widgetOf(playButton)->isEnabled());
  const Qt::Key digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6};
  for (int i = 0; i < 6; ++i) {
    type(digits[i]);
    // A digit moves the focus to its example even though no test is open to be answered.
    EXPECT_EQ(QApplication::focusWidget(), widgetOf(exampleButtons[i])) << i;
  }
  soundSettings.outputMode = outputSpeaker;
  DialogDriver driver({[](HWND dialog) { press(dialog, Qt::Key_Escape); }});
  type(Qt::Key_N, Qt::ControlModifier);
  EXPECT_TRUE(driver.allStepsRan());
  // Escape closes the dialog, yet the mode is silent: the command takes effect whether or not the
  // dialog is confirmed.
  EXPECT_EQ(soundSettings.outputMode, outputSilent);
}

// Start has the focus when the window opens; Tab and Shift+Tab go round the enabled command
// buttons and the six examples, each example showing the frame without being chosen.
TEST_F(MainWindow, TabGoesRoundTheEnabledCommandButtonsAndTheExamples) {
  EXPECT_EQ(QApplication::focusWidget(), widgetOf(startButton));
  for (HWND example : exampleButtons)
    EXPECT_FALSE(widgetOf(example)->hasFocus());
  // Again, Score and Play are missing because they are disabled at this point, so Tab goes from
  // Start straight to Exit. Eight presses lead back to Start, from which Shift+Tab must reach the
  // sixth example.
  const HWND round[] = {exitButton,        exampleButtons[0], exampleButtons[1], exampleButtons[2],
                        exampleButtons[3], exampleButtons[4], exampleButtons[5], startButton};
  for (HWND next : round) {
    type(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widgetOf(next));
    if (next == exampleButtons[0]) {
      int width = 0, height = 0;
      const std::uint8_t *pixels = ownerDrawPixels(exampleButtons[0], &width, &height);
      ASSERT_NE(pixels, nullptr);
      EXPECT_EQ(pixels[0], 0) << "the dotted frame starts at the corner";
    }
  }
  type(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), widgetOf(exampleButtons[5]));
  // Enter on the focused example answers with it, as Space does: before any test, that asks
  // for a test.
  const QString before = qobject_cast<QLabel *>(widgetOf(statusLine))->text();
  QTest::keyClick(widgetOf(exampleButtons[5]), Qt::Key_Return);
  pump();
  EXPECT_NE(qobject_cast<QLabel *>(widgetOf(statusLine))->text(), before);
  EXPECT_EQ(scoreCounters.testCount, 0);
  EXPECT_EQ(testState.wrongAttempts, 0);
}

TEST_F(MainWindow, TheSoundMarksShowTheOutputModeEachTimeTheMenuIsEntered) {
  const struct {
    OutputMode mode;
    int speaker;
    int midi;
  } cases[] = {{outputSpeaker, MF_CHECKED, MF_UNCHECKED},
               {outputMidi, MF_UNCHECKED, MF_CHECKED},
               {outputSilent, MF_UNCHECKED, MF_UNCHECKED}};
  HMENU menu = GetMenu(main);
  for (const auto &c : cases) {
    soundSettings.outputMode = c.mode;
    // The menu handle travels in WPARAM, and the marks are refreshed from the current mode while
    // the message is handled, so they can be read straight after it.
    EXPECT_EQ(SendMessage(main, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0), 0);
    EXPECT_EQ(GetMenuState(menu, 160), c.speaker) << c.mode;
    EXPECT_EQ(GetMenuState(menu, 161), c.midi) << c.mode;
  }
  // Ctrl+N, then the menu as the user opens it.
  soundSettings.outputMode = outputSpeaker;
  DialogDriver driver({[](HWND dialog) { press(dialog, Qt::Key_Escape); }});
  type(Qt::Key_N, Qt::ControlModifier);
  // Index 2 is the third entry of the menu bar; its first two actions are Speaker and MIDI, the
  // commands 160 and 161.
  QMenu *sound = menuBarOf(main)->actions()[2]->menu();
  sound->popup(QPoint(0, 0));
  EXPECT_FALSE(sound->actions()[0]->isChecked());
  EXPECT_FALSE(sound->actions()[1]->isChecked());
  sound->actions()[0]->trigger(); // Speaker
  sound->hide();
  pump();
  EXPECT_EQ(soundSettings.outputMode, outputSpeaker);
}

TEST_F(MainWindow, InitMenuForAnotherMenuSetsNoMarks) {
  soundSettings.outputMode = outputSpeaker;
  HMENU systemMenu = CreateMenu();
  EXPECT_EQ(SendMessage(main, WM_INITMENU, reinterpret_cast<WPARAM>(systemMenu), 0), 0);
  // The speaker mode would have set this mark if the handler had not looked at which menu was
  // being opened.
  EXPECT_EQ(GetMenuState(GetMenu(main), 160), static_cast<int>(MF_UNCHECKED));
  // This menu was never attached to a window, so no window destroys it and the test has to.
  DestroyMenu(systemMenu);
}

TEST_F(MainWindow, MidiCommandResetsTheInterfaceAndReportsAFailure) {
  // Without MIDI out the card does not answer: one message, nothing changes, and the MIDI
  // dialog opens all the same.
  soundSettings.outputMode = outputSpeaker;
  {
    // The inner block ends this driver before the next one is made, so the second half counts only
    // its own boxes.
    DialogDriver driver({[](HWND dialog) { press(dialog, Qt::Key_Escape); }});
    SendMessage(main, WM_COMMAND, 161, 0);
    EXPECT_TRUE(driver.allStepsRan());
    ASSERT_EQ(driver.boxes.size(), 1u);
    EXPECT_EQ(driver.boxes[0].caption, QStringLiteral("MIDI Reset Error"));
  }
  EXPECT_EQ(soundSettings.outputMode, outputSpeaker);
  EXPECT_EQ(soundSettings.midiDevice, 0);

  // The same command on the same window now succeeds, and only then do the output mode and the
  // MIDI device change.
  sink.hasMidi = true;
  DialogDriver driver({[](HWND dialog) { press(dialog, Qt::Key_Escape); }});
  SendMessage(main, WM_COMMAND, 161, 0);
  EXPECT_TRUE(driver.allStepsRan());
  EXPECT_TRUE(driver.boxes.empty());
  EXPECT_EQ(soundSettings.outputMode, outputMidi);
  EXPECT_EQ(soundSettings.midiDevice, midiDeviceMpu401);
}

TEST_F(MainWindow, EveryWayOfClosingAsksFirstAndCancelKeepsEverything) {
  const std::pair<const char *, std::function<void()>> ways[] = {
      {"Exit button", [] { QTest::mouseClick(widgetOf(exitButton), Qt::LeftButton); }},
      {"key x", [this] { QTest::keyClick(clientOf(main), Qt::Key_X); }},
      {"key X", [this] { QTest::keyClick(clientOf(main), Qt::Key_X, Qt::ShiftModifier); }},
      {"window manager", [this] { widgetOf(main)->close(); }},
  };
  for (const auto &[name, close] : ways) {
    ShownBox shown;
    // The answer is arranged first because the box opens while the closing action is still being
    // handled.
    answerNextMessageBox(Qt::Key_Escape, &shown);
    close();
    // A true result means that the loop has not been told to quit; the test for OK expects false.
    EXPECT_TRUE(pump()) << name;
    EXPECT_EQ(shown.caption, QStringLiteral("Confirm Exit")) << name;
    EXPECT_EQ(shown.text, QStringLiteral("Do you really want to exit ?")) << name;
    ASSERT_NE(widgetOf(main), nullptr) << name;
    EXPECT_TRUE(widgetOf(main)->isVisible()) << name;
  }
  EXPECT_EQ(soundSettings.outputMode, outputSpeaker);
}

TEST_F(MainWindow, OkEndsTheLoopWithEverythingFreed) {
  answerNextMessageBox(Qt::Key_Return);
  QTest::keyClick(clientOf(main), Qt::Key_X);
  // Starting from -1 shows that the 0 really came from the end of the loop.
  int exitCode = -1;
  EXPECT_FALSE(pump(&exitCode));
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(widgetOf(main), nullptr);
  EXPECT_EQ(liveDeviceContexts(), 0);
  EXPECT_EQ(liveBitmaps(), 0);
  EXPECT_EQ(livePens(), 0);
  EXPECT_EQ(liveResources(), 0);
}

// Leaves the start to the test body, which needs one program with MIDI out and one without.
class Probe : public MainWindow {
protected:
  void SetUp() override {}
};

TEST_F(Probe, AnAnsweringInterfaceStartsTheProgramOnMidiOtherwiseOnTheSpeaker) {
  const struct {
    bool midi;
    OutputMode mode;
  } cases[] = {{true, outputMidi}, {false, outputSpeaker}};
  for (const auto &c : cases) {
    start(c.midi);
    EXPECT_EQ(soundSettings.outputMode, c.mode) << c.midi;
    EXPECT_EQ(soundSettings.midiDevice, 0);
    // Called by hand so that the second start finds the first program gone. GoogleTest calls it
    // once more after the body, so TearDown must bear being run with nothing left to close.
    TearDown();
  }
}

} // namespace
