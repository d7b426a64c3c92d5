// The program's dialogs opened from their commands and driven with real keys and clicks:
// the centring, About, Options, Tempo and the MIDI options with the bytes they send.
#include "generation/data_model.h"
#include "shell/centre_dialog.h"
#include "sound/midi_dialog.h"
#include "tests/platform/window/dialog_driver.h"
#include "tests/shell/program_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// ---- centreDialog ----------------------------------------------------------------------

TEST(CentreDialog, TheMaskedCentreOfDialogsIncludingOneWiderThanTheScreen) {
  // A static initialiser runs once per process, so repeating the test in the same run does not
  // register the class name a second time.
  static const bool registered = [] {
    WNDCLASS c;
    c.lpfnWndProc = DefWindowProc;
    c.lpszClassName = "CentreWClass";
    return RegisterClass(&c);
  }();
  ASSERT_TRUE(registered);
  const struct {
    // x is half the spare width plus 4, with bits 1 and 2 masked off and bit 0 kept. For 640 and
    // 300: 170 + 4 = 174, masked to 168. For 640 and 301: 169 + 4 = 173, masked to 169. For 100
    // and 120: -10 + 4 = -6, masked to -8. y is plain halving towards zero, so (100 - 131) / 2 is
    // -15 and not -16.
    std::int16_t screenWidth, screenHeight, width, height, x, y;
  } cases[] = {
      {640, 480, 300, 200, 168, 140}, {640, 480, 301, 200, 169, 140},
      {640, 480, 288, 200, 176, 140}, {1024, 768, 433, 300, 297, 234},
      {100, 100, 120, 131, -8, -15}, // wider and taller than the screen: -15 truncates
  };
  for (const auto &c : cases) {
    // The screen size is written into the shared displayMetrics for each case, so the expected
    // positions do not depend on the display the tests run on.
    displayMetrics.screenWidth = c.screenWidth;
    displayMetrics.screenHeight = c.screenHeight;
    // The window starts at 0, 0 and every case expects a different corner from that, so a
    // centreDialog that moved nothing would fail.
    HWND window = CreateWindow("CentreWClass", "", WS_POPUP, 0, 0, c.width, c.height, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    centreDialog(window);
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, c.x) << c.screenWidth << " " << c.width;
    EXPECT_EQ(rect.top, c.y) << c.screenHeight << " " << c.height;
    // Centring may only move the window: its size has to come back as it was created.
    EXPECT_EQ(rect.right - rect.left, c.width);
    EXPECT_EQ(rect.bottom - rect.top, c.height);
    DestroyWindow(window);
  }
}

// ---- the dialogs through the main window ------------------------------------------------

QString labelText(HWND dialog, int id) {
  // An item that is no QLabel gives "?", a text that no test expects, so a wrong id shows up as a
  // failed comparison.
  auto *label = qobject_cast<QLabel *>(widgetOf(GetDlgItem(dialog, id)));
  return label != nullptr ? label->text() : QStringLiteral("?");
}

bool checked(HWND dialog, int id) {
  return IsDlgButtonChecked(dialog, id) != 0;
}

// Walks the ids from first to last, both included, so a group's ids must be consecutive. Comparing
// the whole list with a single id also proves that no second button of the group is checked.
std::vector<int> checkedIn(HWND dialog, int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id)
    if (checked(dialog, id))
      ids.push_back(id);
  return ids;
}

class ProgramDialogs : public ProgramFixture {
protected:
  // Tests that need a working MIDI device call TearDown() and then start(true), which replaces the
  // program started here.
  void SetUp() override { start(false); }

  // Gives the command to the main window with the steps driving the dialog it opens.
  std::vector<SeenBox> command(int id, std::vector<DialogDriver::Step> steps) {
    // The driver has to exist before the command is sent: SendMessage comes back only after the
    // modal dialog has ended, so the steps must run from inside the dialog's own loop.
    DialogDriver driver(std::move(steps));
    SendMessage(main, WM_COMMAND, static_cast<WPARAM>(id), 0);
    EXPECT_TRUE(driver.allStepsRan()) << "command " << id;
    // The last step has to end the dialog; one still active here would disturb the commands that
    // follow.
    EXPECT_EQ(activeDialog(), nullptr);
    // Handles whatever the closed dialog left queued, so that the caller's checks see the settled
    // state.
    pump();
    return driver.boxes;
  }

  // Gives the bytes in the order they were sent, counted from the last time sink.events was
  // cleared. Tests clear it just before the action they measure, or the bytes of an earlier reset
  // would be included.
  std::vector<std::uint8_t> midiBytes() const {
    std::vector<std::uint8_t> bytes;
    for (const SoundEvent &e : sink.events)
      if (e.kind == SoundEvent::midiByte)
        bytes.push_back(e.byte);
    return bytes;
  }

  // The times of the note-on status bytes, in microseconds.
  std::vector<std::int64_t> noteOnTimes() const {
    // The upper half of a status byte is the kind of message and the lower half the channel, so
    // 0x90, 0x91 and 0x92 all count. Data bytes stay below 0x80 and cannot match.
    std::vector<std::int64_t> times;
    for (const SoundEvent &e : sink.events)
      if (e.kind == SoundEvent::midiByte && (e.byte & 0xF0) == 0x90)
        times.push_back(e.timeUs);
    return times;
  }
};

TEST_F(ProgramDialogs, AboutIsCentredShowsItsLinesAndEveryWayOutEndsIt) {
  // Each key gets a dialog of its own, since each of them ends it. Space works only because the
  // focus is on OK, which is checked below before the key is pressed.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space}) {
    command(
        cmdAbout, {[key](HWND dialog) {
          QWidget *box = widgetOf(dialog);
          EXPECT_EQ(box->windowTitle(), QStringLiteral("About"));
          const int width = box->width();
          // The widget's height leaves out the title bar, but the centring counts the whole
          // window, so the caption height is added before halving.
          const int height = box->height() + GetSystemMetrics(SM_CYCAPTION);
          // The same masked centre as in the CentreDialog cases. Going through 16 unsigned bits
          // and back keeps negative positions right: -6 is 0xFFFA, masked to 0xFFF8, which reads
          // as -8.
          const auto x = static_cast<std::int16_t>(
              static_cast<std::uint16_t>((displayMetrics.screenWidth - width) / 2 + 4) & 0xFFF9);
          EXPECT_EQ(box->pos(), QPoint(x, (displayMetrics.screenHeight - height) / 2));
          QStringList texts;
          for (QLabel *label : box->findChildren<QLabel *>()) {
            texts << label->text();
            // The icon too: a screen reader has a name to say for each.
            const QAccessibleInterface *read = QAccessible::queryAccessibleInterface(label);
            ASSERT_NE(read, nullptr);
            EXPECT_FALSE(read->text(QAccessible::Name).isEmpty()) << label->text().toStdString();
          }
          EXPECT_TRUE(texts.contains(QStringLiteral("AURELOPHON")));
          EXPECT_TRUE(texts.contains(QStringLiteral("Version " AURELOPHON_TEST_VERSION)))
              << texts.join('|').toStdString();
          EXPECT_EQ(focusedId(dialog), IDOK);
          press(dialog, key);
        }});
  }
  // The fourth way out is closing the window itself, without a key.
  command(cmdAbout, {[](HWND dialog) { widgetOf(dialog)->close(); }});
}

TEST_F(ProgramDialogs, TheMainWindowKeepsDrawingItsExamplesUnderADialog) {
  command(cmdAbout, {[](HWND) {
                       // The test only sets this flag and invalidates the button. Nothing in the
                       // steps clears it, so that is left to the program's own drawing.
                       testState.drawPending[2] = 1;
                       InvalidateRect(exampleButtons[2], nullptr, true);
                     },
                     [](HWND dialog) {
                       // Waits with the dialog still open and lets events run meanwhile. If the
                       // main window drew only after the dialog had ended, the wait would time
                       // out.
                       ASSERT_TRUE(QTest::qWaitFor([] { return testState.drawPending[2] == 0; }));
                       press(dialog, Qt::Key_Return);
                     }});
}

// ---- Options ----

TEST_F(ProgramDialogs, OptionsOpenOnTheRememberedChoicesAndCancelForgetsTheClicks) {
  // Used for the first and the second opening alike: finding the same buttons checked again proves
  // that Cancel dropped the clicks made in between.
  const auto firstOpening = [](HWND dialog) {
    const std::vector<int> checkedIds = {optNotesTwo,       optVoicesOne, optStartMajor,
                                         optClefTreble,     optDiatonic,  optOpen,
                                         optAccidentalsNone};
    for (int id : checkedIds)
      EXPECT_TRUE(checked(dialog, id)) << id;
    EXPECT_EQ(focusedId(dialog), optNotesTwo);
  };
  command(cmdOptions, {firstOpening,
                       [](HWND dialog) {
                         // The clicks go to three different groups. Their effect on the buttons is
                         // read in the next step, and their absence from testOptions after Escape.
                         clickItem(dialog, optNotesFour);
                         clickItem(dialog, optClefBass);
                         clickItem(dialog, optAccidentalsTwo);
                       },
                       [](HWND dialog) {
                         EXPECT_EQ(checkedIn(dialog, optNotesTwo, optNotesFour),
                                   std::vector<int>{optNotesFour});
                         press(dialog, Qt::Key_Escape);
                       }});
  EXPECT_EQ(testOptions.noteCount, 2);
  EXPECT_EQ(testOptions.clef, 0);
  // The id of the chosen button is kept beside the value it stands for, so both must be unchanged
  // after Cancel.
  EXPECT_EQ(testOptions.notesChoiceId, optNotesTwo);
  command(cmdOptions, {firstOpening, [](HWND dialog) { press(dialog, Qt::Key_Escape); }});
}

TEST_F(ProgramDialogs, OptionsOkStoresEveryGroupEachOverItsOwnRange) {
  command(cmdOptions,
          {[](HWND dialog) {
             // Accidentals is clicked twice, first Seven and then Two, so the later click has to
             // replace the earlier one within its group.
             for (int id : {optNotesFour, optVoicesThree, optStartAny, optClefAlto, optChromatic,
                            optClose, optAccidentalsSeven, optAccidentalsTwo})
               clickItem(dialog, id);
           },
           [](HWND dialog) {
             // The Two of Accidentals leaves the Two buttons of Notes and Voices alone.
             EXPECT_EQ(checkedIn(dialog, optNotesTwo, optNotesFour),
                       std::vector<int>{optNotesFour});
             EXPECT_EQ(checkedIn(dialog, optVoicesOne, optVoicesThree),
                       std::vector<int>{optVoicesThree});
             // The list must hold Two alone: had the click on Two left Seven checked, both would
             // appear here.
             EXPECT_EQ(checkedIn(dialog, optAccidentalsNone, optAccidentalsSeven),
                       std::vector<int>{optAccidentalsTwo});
             press(dialog, Qt::Key_Return);
           }});
  EXPECT_EQ(testOptions.noteCount, 4);
  EXPECT_EQ(testOptions.voiceCount, 3);
  EXPECT_EQ(testOptions.startMode, anyNote);
  EXPECT_EQ(testOptions.clef, 1);
  EXPECT_EQ(testOptions.chromatic, 1);
  EXPECT_EQ(testOptions.closePosition, 1);
  EXPECT_EQ(testOptions.accidentalRange, 2);
  // The value 2 above is what the generator uses; this id is what the next opening checks and
  // focuses.
  EXPECT_EQ(testOptions.accidentalsChoiceId, optAccidentalsTwo);
  // Seven sharps or flats, from the keyboard: Tab from group to group, each entered at its
  // checked button, then the arrows go round the group.
  command(cmdOptions, {[](HWND dialog) {
                         EXPECT_EQ(focusedId(dialog), optNotesFour);
                         // There are seven groups, so six Tabs lead from Notes to Accidentals. A
                         // Tab that stopped at each button instead would end in an earlier group.
                         for (int group = 0; group < 6; ++group)
                           press(dialog, Qt::Key_Tab);
                         EXPECT_EQ(focusedId(dialog), optAccidentalsTwo);
                         // The first of two Downs, one to a step, that move the check from Two to
                         // Seven.
                         press(dialog, Qt::Key_Down);
                       },
                       [](HWND dialog) { press(dialog, Qt::Key_Down); },
                       [](HWND dialog) {
                         EXPECT_TRUE(checked(dialog, optAccidentalsSeven));
                         press(dialog, Qt::Key_Return);
                       }});
  EXPECT_EQ(testOptions.accidentalRange, 7);
  // The next Start makes a test of the new kind: four columns.
  SendMessage(main, WM_COMMAND, startButtonId, 0);
  pump();
  // A column that is not in use has position 0, so a fourth position other than 0 shows that the
  // stored note count of 4 reached the new test.
  EXPECT_NE(testSet.columnX[3], 0);
}

TEST_F(ProgramDialogs, OptionsOkClearsTheTestAndTheCountersEvenWithoutAChangeCancelDoesNot) {
  SendMessage(main, WM_COMMAND, startButtonId, 0);
  pump();
  // The counter must first stand at 1, or finding it at 0 after OK would prove nothing.
  ASSERT_EQ(scoreCounters.testCount, 1);
  command(cmdOptions, {[](HWND dialog) { press(dialog, Qt::Key_Escape); }});
  EXPECT_EQ(scoreCounters.testCount, 1);
  EXPECT_NE(testSet.columnX[0], 0);
  // Return takes OK with nothing clicked, so the clearing checked below comes from OK itself and
  // not from a changed choice.
  command(cmdOptions, {[](HWND dialog) { press(dialog, Qt::Key_Return); }});
  EXPECT_EQ(scoreCounters.testCount, 0);
  EXPECT_EQ(scoreCounters.incompleteCount, 0);
  EXPECT_EQ(testSet.columnX[0], 0);
}

// ---- Tempo ----

TEST_F(ProgramDialogs, TempoStoresOnlyTheLastClickOnOkAndNothingOnCancel) {
  // Builds a step for the given button: it must be the only one checked in the tempo range and
  // must hold the focus.
  const auto shows = [](int id) {
    return [id](HWND dialog) {
      EXPECT_EQ(checkedIn(dialog, tempoLargo, tempoPresto), std::vector<int>{id});
      EXPECT_EQ(focusedId(dialog), id);
    };
  };
  command(cmdTempo, {shows(tempoModerato), [](HWND dialog) { press(dialog, Qt::Key_Return); }});
  EXPECT_EQ(soundSettings.tempo, 92);
  // The click and the Escape are separate steps. The tempo and the remembered button are both
  // checked afterwards, since either could have been changed by the click alone.
  command(cmdTempo, {[](HWND dialog) { clickItem(dialog, tempoPresto); },
                     [](HWND dialog) { press(dialog, Qt::Key_Escape); }});
  EXPECT_EQ(soundSettings.tempo, 92);
  EXPECT_EQ(soundSettings.tempoRadioId, tempoModerato);
  command(cmdTempo, {shows(tempoModerato),
                     [](HWND dialog) {
                       // Three clicks before OK: only Vivace may count, so 160 is stored and no
                       // trace of Lento or Presto is left.
                       clickItem(dialog, tempoLento);
                       clickItem(dialog, tempoPresto);
                       clickItem(dialog, tempoVivace);
                     },
                     [](HWND dialog) { press(dialog, Qt::Key_Return); }});
  EXPECT_EQ(soundSettings.tempo, 160);
  EXPECT_EQ(soundSettings.tempoRadioId, tempoVivace);
  command(cmdTempo, {shows(tempoVivace), [](HWND dialog) { press(dialog, Qt::Key_Escape); }});
}

TEST_F(ProgramDialogs, TheNextPlaybackRunsAtTheNewTempo) {
  // SetUp has already started the program without MIDI; it is taken down so that this start can
  // record note bytes.
  TearDown();
  start(true);
  command(cmdTempo, {[](HWND dialog) { clickItem(dialog, tempoVivace); },
                     [](HWND dialog) { press(dialog, Qt::Key_Return); }});
  // Drops what was sent up to now, so that only the note-ons of the coming playback are timed.
  sink.events.clear();
  SendMessage(main, WM_COMMAND, startButtonId, 0);
  pump();
  const std::vector<std::int64_t> times = noteOnTimes();
  ASSERT_EQ(times.size(), 2u); // two columns of one voice
  // One beat lies between the columns: 60000 / 160 = 375 ms, or 375000 microseconds.
  EXPECT_EQ(times[1] - times[0], 60000 / 160 * 1000);
}

// ---- MIDI options ----

TEST_F(ProgramDialogs, MidiOptionsShowTheSettingsAndGreyTheMpu401UnderTheSpeaker) {
  command(cmdHiddenMidi, {[](HWND dialog) {
            for (int v = 0; v < 3; ++v) {
              EXPECT_EQ(labelText(dialog, volumeFieldFirst + v), QStringLiteral("80"));
              // Channels are stored from 0 and shown from 1, so the stored 0 reads "1".
              EXPECT_EQ(labelText(dialog, channelFieldFirst + v), QStringLiteral("1"));
              EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, volumeBarFirst + v), SB_CTL), 80);
            }
            EXPECT_TRUE(checked(dialog, omniOnId));
            EXPECT_TRUE(checked(dialog, polyOnId));
            // No reset has succeeded: no device is checked.
            EXPECT_TRUE(checkedIn(dialog, mpu401DeviceId, lastDeviceId).empty());
            EXPECT_FALSE(widgetOf(GetDlgItem(dialog, mpu401DeviceId))->isEnabled());
            press(dialog, Qt::Key_Return);
          }});
  EXPECT_EQ(soundSettings.midiDevice, 0);
}

TEST_F(ProgramDialogs, TheScrollArithmeticOfVolumesSpreadAndChannels) {
  // One scroll message and its outcome: the value before it, the code and thumb position it
  // carries, then the value and the text expected after it. The thumb counts only for the two
  // thumb codes.
  struct Case {
    int bar;
    std::int16_t from;
    int code;
    int thumb;
    std::int16_t to;
    const char *field; // null for the spread, which has none
  };
  // A volume page is 11 and the result is clamped to 0 to 127: 120 + 11 = 131 becomes 127, 80 - 11
  // = 69, 5 - 11 becomes 0. The spread ends at 100. Channels run from 0 to 15 and move by single
  // lines only; page and thumb codes leave them alone.
  const Case cases[] = {
      {volumeBarFirst, 120, SB_PAGEDOWN, 0, 127, "127"},
      {volumeBarFirst, 80, SB_PAGEUP, 0, 69, "69"},
      {volumeBarFirst + 1, 5, SB_PAGEUP, 0, 0, "0"},
      {volumeBarFirst + 1, 0, SB_LINEUP, 0, 0, "0"},
      {volumeBarFirst + 2, 127, SB_LINEDOWN, 0, 127, "127"},
      {volumeBarFirst + 2, 10, SB_THUMBTRACK, 33, 33, "33"},
      {volumeBarFirst + 2, 10, SB_THUMBPOSITION, 44, 44, "44"},
      {volumeBarFirst, 50, SB_TOP, 0, 50, "50"},
      {volumeBarFirst, 50, SB_ENDSCROLL, 0, 50, "50"},
      {spreadBarId, 95, SB_PAGEDOWN, 0, 100, nullptr},
      {spreadBarId, 50, SB_LINEUP, 0, 49, nullptr},
      {spreadBarId, 0, SB_THUMBTRACK, 70, 70, nullptr},
      {channelBarFirst + 1, 0, SB_LINEDOWN, 0, 1, "2"},
      {channelBarFirst + 1, 15, SB_LINEDOWN, 0, 15, "16"},
      {channelBarFirst + 1, 0, SB_LINEUP, 0, 0, "1"},
      {channelBarFirst + 1, 3, SB_PAGEDOWN, 0, 3, "4"},
      {channelBarFirst + 1, 3, SB_PAGEUP, 0, 3, "4"},
      {channelBarFirst + 1, 3, SB_THUMBTRACK, 9, 3, "4"},
  };
  // The return type is written out as a reference because the loop assigns through it as well as
  // reading. A deduced type would give a copy, and the starting values would never reach
  // soundSettings.
  const auto valueOf = [](int bar) -> std::int16_t & {
    if (bar == spreadBarId)
      return soundSettings.chordSpread;
    if (bar >= channelBarFirst)
      return soundSettings.voiceChannel[bar - channelBarFirst];
    return soundSettings.voiceVolume[bar - volumeBarFirst];
  };
  command(cmdHiddenMidi,
          {[&cases, &valueOf](HWND dialog) {
             for (const Case &c : cases) {
               HWND bar = GetDlgItem(dialog, c.bar);
               const bool channel = c.bar >= channelBarFirst;
               // For the spread this works out an id that is not used, since both places that
               // touch the field first test c.field for null.
               const int field = channel ? channelFieldFirst + c.bar - channelBarFirst
                                         : volumeFieldFirst + c.bar - volumeBarFirst;
               // The setting, the bar and the field are all put to the starting value, so that no
               // case depends on what the one before it left behind.
               valueOf(c.bar) = c.from;
               SetScrollPos(bar, SB_CTL, c.from, true);
               if (c.field != nullptr)
                 SetDlgItemInt(dialog, field, static_cast<UINT>(channel ? c.from + 1 : c.from),
                               false);
               // The code travels in the low word and the thumb position in the high word, with
               // the bar's handle in lParam. SB_THUMBTRACK at 33 therefore asks for the value 33.
               SendMessage(dialog, WM_HSCROLL,
                           static_cast<WPARAM>(MAKELONG(static_cast<std::uint16_t>(c.code),
                                                        static_cast<std::uint16_t>(c.thumb))),
                           reinterpret_cast<LPARAM>(bar));
               EXPECT_EQ(valueOf(c.bar), c.to) << c.bar << " code " << c.code;
               // The bar is checked apart from the setting: the dialog has to write the new
               // position back, or the thumb would stay where it was.
               EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.to) << c.bar << " code " << c.code;
               if (c.field != nullptr) {
                 EXPECT_EQ(labelText(dialog, field), QString::fromLatin1(c.field))
                     << c.bar << " code " << c.code;
               }
             }
             // The keys on a focused bar: Page Down moves a volume by 11.
             soundSettings.voiceVolume[0] = 80;
             // The cases above left this bar at 50, so it is put to 80 together with its setting;
             // Page Down then gives 80 + 11 = 91.
             SetScrollPos(GetDlgItem(dialog, volumeBarFirst), SB_CTL, 80, true);
             SetFocus(GetDlgItem(dialog, volumeBarFirst));
             press(dialog, Qt::Key_PageDown);
           },
           [](HWND dialog) {
             EXPECT_EQ(soundSettings.voiceVolume[0], 91);
             EXPECT_EQ(labelText(dialog, volumeFieldFirst), QStringLiteral("91"));
             press(dialog, Qt::Key_Return);
           }});
  // OK keeps the live values.
  EXPECT_EQ(soundSettings.voiceVolume[0], 91);
}

// The middle of a scroll bar's thumb, in the bar's own coordinates.
QPoint thumbOf(HWND dialog, int id) {
  // Asks the bar's own style where it draws the thumb, so id must be that of a scroll bar. The
  // thumb moves with the value, so the point has to be fetched again after each change.
  auto *bar = qobject_cast<QScrollBar *>(widgetOf(GetDlgItem(dialog, id)));
  QStyleOptionSlider option;
  // initFrom fills in only what all widgets share. The orientation, range, position and steps that
  // decide the thumb's place are copied from the bar below.
  option.initFrom(bar);
  option.orientation = bar->orientation();
  option.state |= QStyle::State_Horizontal;
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  return bar->style()
      ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
      .center();
}

TEST_F(ProgramDialogs, AClickOnAThumbLeavesItsValueInAFreshDialogAndAfterADrag) {
  // The top of the spread's range puts its thumb at the very end of the bar, while the volumes
  // stay at 80 inside theirs.
  soundSettings.chordSpread = 100;
  // Declared outside the steps because one step stores the value that later steps compare with.
  std::int16_t dragged = 0;
  const auto click = [](HWND dialog, int id) {
    QTest::mouseClick(widgetOf(GetDlgItem(dialog, id)), Qt::LeftButton, Qt::NoModifier,
                      thumbOf(dialog, id));
  };
  command(cmdHiddenMidi, {[&click](HWND dialog) {
                            click(dialog, volumeBarFirst + 2);
                            click(dialog, spreadBarId);
                            click(dialog, volumeBarFirst);
                          },
                          [](HWND dialog) {
                            EXPECT_EQ(soundSettings.voiceVolume[2], 80);
                            EXPECT_EQ(soundSettings.chordSpread, 100);
                            EXPECT_EQ(soundSettings.voiceVolume[0], 80);
                            EXPECT_EQ(labelText(dialog, volumeFieldFirst), QStringLiteral("80"));
                            // Voice 2 dragged a little to the left, then a page up by its key.
                            QWidget *bar = widgetOf(GetDlgItem(dialog, volumeBarFirst + 1));
                            // Fetched once before the press: the drag itself moves the thumb, and
                            // all three mouse events must be measured from the same starting
                            // point.
                            const QPoint thumb = thumbOf(dialog, volumeBarFirst + 1);
                            QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, thumb);
                            QTest::mouseMove(bar, thumb - QPoint(15, 0));
                            QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier,
                                                thumb - QPoint(15, 0));
                          },
                          [&dragged](HWND dialog) {
                            // How far 15 pixels move the value depends on the bar's width, so the
                            // test asks only for less than 80 and remembers the value it got.
                            dragged = soundSettings.voiceVolume[1];
                            EXPECT_LT(dragged, 80);
                            SetFocus(GetDlgItem(dialog, volumeBarFirst + 1));
                            press(dialog, Qt::Key_PageDown);
                          },
                          [&click, &dragged](HWND dialog) {
                            // The page adds 11 to the dragged value, which shows that the bar and
                            // the setting agree after a drag. As dragged is below 80, the limit of
                            // 127 is not reached.
                            EXPECT_EQ(soundSettings.voiceVolume[1], dragged + 11);
                            click(dialog, volumeBarFirst + 1);
                          },
                          [&dragged](HWND dialog) {
                            EXPECT_EQ(soundSettings.voiceVolume[1], dragged + 11);
                            press(dialog, Qt::Key_Return);
                          }});
}

TEST_F(ProgramDialogs, CancelRestoresTheLiveValuesAfterATestChordWasPlayedWithThem) {
  TearDown();
  start(true);
  // Changes two live values at once: voice 2's volume through a thumb message at 100, and Omni On
  // by a click that turns it off.
  const auto toVolume100 = [](HWND dialog) {
    SendMessage(dialog, WM_HSCROLL, MAKELONG(SB_THUMBPOSITION, 100),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, volumeBarFirst + 1)));
    clickItem(dialog, omniOnId);
  };
  std::vector<std::uint8_t> bytes;
  command(cmdMidi, {[this](HWND dialog) {
                      // The reset before the dialog succeeded: MIDI, the MPU-401 chosen.
                      EXPECT_EQ(checkedIn(dialog, mpu401DeviceId, lastDeviceId),
                                std::vector<int>{mpu401DeviceId});
                      sink.events.clear();
                    },
                    toVolume100, [](HWND dialog) { clickItem(dialog, chordMajorId); },
                    [this, &bytes](HWND dialog) {
                      // Taken before Escape, so that the comparison holds the chord's bytes only.
                      bytes = midiBytes();
                      EXPECT_FALSE(checked(dialog, omniOnId));
                      press(dialog, Qt::Key_Escape);
                    }});
  // C, E, G on voice 1, 2, 3, voice 2 at velocity 100, all on channel 1.
  const std::vector<std::uint8_t> chord = {0x90, 60, 80, 0x90, 64, 100, 0x90, 67, 80,
                                           0x80, 60, 80, 0x80, 64, 100, 0x80, 67, 80};
  EXPECT_EQ(bytes, chord);
  // 100 was live while the chord sounded, as its bytes show; Cancel has to bring back the 80 from
  // before the dialog.
  EXPECT_EQ(soundSettings.voiceVolume[1], 80);
  EXPECT_EQ(soundSettings.omniOn, 1);
  // The chord sounds three voices, yet the option must still say one, or the next test would be
  // made with the wrong number of voices.
  EXPECT_EQ(testOptions.voiceCount, 1);
}

TEST_F(ProgramDialogs, TheSeventhGoesOutOnTheVoicesChannelsStaggeredByTheSpread) {
  TearDown();
  start(true);
  // Starting from MIDI makes the silent mode found at the end a real change and not the mode the
  // test began with.
  soundSettings.outputMode = outputMidi;
  command(cmdHiddenMidi,
          {[this](HWND dialog) {
             // Voice v gets v single steps, so the stored channels become 0, 1 and 2 and the
             // note-ons start with 0x90, 0x91 and 0x92.
             for (int v = 1; v < 3; ++v)
               for (int step = 0; step < v; ++step)
                 SendMessage(dialog, WM_HSCROLL, SB_LINEDOWN,
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, channelBarFirst + v)));
             SendMessage(dialog, WM_HSCROLL, MAKELONG(SB_THUMBPOSITION, 30),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, spreadBarId)));
             sink.events.clear();
             press(dialog, Qt::Key_S, Qt::AltModifier); // "&Seventh"
           },
           [](HWND dialog) { press(dialog, Qt::Key_Return); }});
  const std::vector<std::uint8_t> bytes = midiBytes();
  // Three note-ons and three note-offs of three bytes each; the size must hold before the first
  // nine bytes are taken.
  ASSERT_EQ(bytes.size(), 18u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 9),
            (std::vector<std::uint8_t>{0x90, 60, 80, 0x91, 64, 80, 0x92, 70, 80}));
  const std::vector<std::int64_t> times = noteOnTimes();
  ASSERT_EQ(times.size(), 3u);
  // A beat of 60000 / 92 ms, a third of 30 % of it between the note-ons.
  const std::int64_t stagger = (60000 / 92) * 30 / 300 * 1000;
  // In whole numbers: 60000 / 92 = 652, times 30 is 19560, divided by 300 is 65 ms, so 65000
  // microseconds. Multiplying by 30 before dividing keeps the fraction from being lost too early.
  EXPECT_EQ(times[1] - times[0], stagger);
  EXPECT_EQ(times[2] - times[1], stagger);
  // The hidden command leaves playback silent whatever OK chose.
  EXPECT_EQ(soundSettings.outputMode, outputSilent);
  EXPECT_EQ(soundSettings.voiceChannel[2], 2);
  EXPECT_EQ(soundSettings.chordSpread, 30);
}

TEST_F(ProgramDialogs, TheHiddenCommandLeavesPlaybackSilentEvenAfterChoosingTheMpu401) {
  TearDown();
  start(true);
  command(cmdHiddenMidi, {[](HWND dialog) { clickItem(dialog, mpu401DeviceId); },
                          [](HWND dialog) {
                            EXPECT_TRUE(checked(dialog, mpu401DeviceId));
                            press(dialog, Qt::Key_Return);
                          }});
  // The choice of device is stored even though the output mode stays silent: the two settings are
  // separate.
  EXPECT_EQ(soundSettings.midiDevice, mpu401DeviceId);
  EXPECT_EQ(soundSettings.outputMode, outputSilent);
  sink.events.clear();
  SendMessage(main, WM_COMMAND, startButtonId, 0);
  pump();
  EXPECT_TRUE(midiBytes().empty());
}

TEST_F(ProgramDialogs, ComPortsAndChordsUnderTheSpeakerAreRefusedByBoxesOwnedByTheDialog) {
  // Runs once with no device chosen and once with the MPU-401, as the refusal must put back either
  // state. The first value is typed so that both list elements have the same type.
  for (const std::int16_t device : {std::int16_t{0}, midiDeviceMpu401}) {
    soundSettings.midiDevice = device;
    soundSettings.outputMode = outputSpeaker;
    sink.events.clear();
    // Filled in by the first step and only compared as a pointer afterwards, since the dialog has
    // ended by then.
    QWidget *dialogWidget = nullptr;
    const std::vector<SeenBox> boxes = command(
        cmdHiddenMidi, {[&dialogWidget](HWND dialog) {
                          dialogWidget = widgetOf(dialog);
                          clickItem(dialog, com1DeviceId);
                        },
                        [device](HWND dialog) {
                          // The earlier choice is checked again.
                          const std::vector<int> expected =
                              device == 0 ? std::vector<int>{} : std::vector<int>{mpu401DeviceId};
                          EXPECT_EQ(checkedIn(dialog, mpu401DeviceId, lastDeviceId), expected);
                          press(dialog, Qt::Key_2, Qt::AltModifier); // "Com&2"
                        },
                        [](HWND dialog) { clickItem(dialog, chordMinorId); },
                        // Enter now would press Minor, which has the focus.
                        [](HWND dialog) { press(dialog, Qt::Key_Escape); }});
    // Two refused ports and one refused chord make three boxes; the count must hold before they
    // are indexed.
    ASSERT_EQ(boxes.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(boxes[i].caption, QStringLiteral("Attention"));
      EXPECT_EQ(boxes[i].icon, QMessageBox::Information);
      EXPECT_EQ(boxes[i].parent, dialogWidget);
    }
    EXPECT_EQ(boxes[0].text, QStringLiteral("This feature not yet supported"));
    EXPECT_EQ(boxes[1].text, QStringLiteral("This feature not yet supported"));
    EXPECT_EQ(boxes[2].text, QStringLiteral("MIDI Not Active"));
    EXPECT_TRUE(midiBytes().empty());
    // Neither refused port may leave its id in the settings, even for a moment that outlasts the
    // dialog.
    EXPECT_EQ(soundSettings.midiDevice, device);
  }
}

TEST_F(ProgramDialogs, OkUnderTheSpeakerStoresTheEarlierDeviceAndSwitchesToMidiForTheMpu401) {
  soundSettings.outputMode = outputSpeaker;
  soundSettings.midiDevice = midiDeviceMpu401;
  DialogDriver driver({[](HWND dialog) { press(dialog, Qt::Key_Return); }});
  // Opens the dialog directly, because the hidden command would set the mode to silent after OK
  // and hide the switch checked here.
  FARPROC procedure = MakeProcInstance(MIDIDLGPROC, testInstance());
  DialogBox(testInstance(), "MIDIBox", main, procedure);
  // The procedure is in use for as long as the dialog runs, so it is released only after DialogBox
  // has returned.
  FreeProcInstance(procedure);
  EXPECT_TRUE(driver.allStepsRan());
  EXPECT_EQ(soundSettings.outputMode, outputMidi);
}

TEST_F(ProgramDialogs, ResetMidiSendsOmniAndPolyAsTheCheckBoxesNowSay) {
  TearDown();
  start(true);
  command(
      cmdHiddenMidi,
      {[this](HWND dialog) {
         // Turns Omni On off, then clears the record so that only the reset asked for in the next
         // step is seen.
         clickItem(dialog, omniOnId);
         sink.events.clear();
       },
       [](HWND dialog) { press(dialog, Qt::Key_R, Qt::AltModifier); },
       [this](HWND dialog) {
         const std::vector<std::uint8_t> bytes = midiBytes();
         // Poly On on the three voices' channels, no Omni On.
         EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xB0, 127, 0, 0xB0, 127, 0, 0xB0, 127, 0}));
         press(dialog, Qt::Key_Escape);
       }});
  // Cancel puts Omni On back, though the reset has already gone out.
  EXPECT_EQ(soundSettings.omniOn, 1);
}

} // namespace
