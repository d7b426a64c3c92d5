// Modal dialogs of the window layer driven with real keys and clicks: the template made into
// controls, WM_INITDIALOG and EndDialog, the dialog keyboard, scroll bars that
// move only when set, what assistive technology reads, and the dialog units of the
// program's own templates.
#include "platform/window/window.h"
#include "platform/window/window_probes.h"
#include "resources/program_resources.h"
#include "tests/platform/window/dialog_driver.h"
#include "tests/platform/window/window_test_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr DWORD control = WS_CHILD | WS_VISIBLE;
constexpr int alphaId = 11, betaId = 12, gammaId = 13, labelId = 20, checkId = 21, barId = 30,
              pushId = 40;

// The order of the rows is part of the tests: Tab and the arrows follow it. A group runs from one
// WS_GROUP to the next, so Alpha, Beta, Gamma and the static Label form one, and Label is there
// for the arrows to skip. Gamma alone is an automatic radio button. Alpha and Gamma share the
// mnemonic A, so that pressing it can move between them.
const DialogItemTemplate testItems[] = {
    {"Button", -1, "&Group", 5, 5, 100, 50, control | BS_GROUPBOX},
    {"Button", alphaId, "&Alpha", 10, 15, 40, 10, control | BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {"Button", betaId, "&Beta", 10, 27, 40, 10, control | BS_RADIOBUTTON},
    {"Button", gammaId, "Gamm&a", 10, 39, 40, 10, control | BS_AUTORADIOBUTTON},
    {"Static", labelId, "Label", 60, 15, 30, 10, control | SS_LEFT},
    {"Button", checkId, "&Check", 110, 15, 50, 10, control | BS_CHECKBOX | WS_GROUP | WS_TABSTOP},
    {"ScrollBar", barId, nullptr, 10, 60, 150, 10, control | SBS_HORZ | WS_TABSTOP},
    {"Button", pushId, "&Push", 110, 30, 40, 14, control | BS_PUSHBUTTON | WS_TABSTOP},
    {"Button", IDOK, "OK", 20, 80, 40, 14, control | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {"Button", IDCANCEL, "Cancel", 80, 80, 40, 14, control | BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP},
};

// A group of radio buttons with a label after each, a scroll bar with its number field and one
// without, as the tempo and MIDI dialogs have them.
constexpr int slowId = 51, fastId = 52, channelBarId = 60, channelFieldId = 61, spreadBarId = 62;
// The rows of this template are matched by their y: "mm = 46" stands at 16 beside Slow, "mm = 184"
// at 28 beside Fast. The number field ends at x = 108, just before its scroll bar at 110, while
// the bar at y = 70 has no field on its row. Moving a control changes what the accessibility test
// expects to be read.
const DialogItemTemplate readItems[] = {
    {"Button", -1, "&Tempi", 4, 4, 90, 40, control | BS_GROUPBOX},
    {"Button", slowId, "&Slow", 8, 16, 45, 12, control | BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {"Button", fastId, "&Fast", 8, 28, 45, 12, control | BS_RADIOBUTTON},
    {"Static", -1, "mm = 46", 54, 16, 35, 12, control | SS_LEFT},
    {"Static", -1, "mm = 184", 54, 28, 35, 12, control | SS_LEFT},
    {"Static", channelFieldId, "0", 100, 50, 8, 10, control | SS_RIGHT},
    {"ScrollBar", channelBarId, nullptr, 110, 50, 20, 10, control | SBS_HORZ | WS_TABSTOP},
    {"ScrollBar", spreadBarId, nullptr, 10, 70, 100, 10, control | SBS_HORZ | WS_TABSTOP},
    {"Button", IDOK, "OK", 20, 85, 40, 14, control | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
};

// The item counts come from the arrays themselves, so a control added above is picked up without a
// change here.
const DialogTemplate testDialogs[] = {
    {"TestBox", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "Test Box", "Helv", 8, 170, 100,
     testItems, static_cast<int>(std::size(testItems))},
    {"ReadBox", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "Read Box", "Helv", 8, 140, 105,
     readItems, static_cast<int>(std::size(readItems))},
};

// A module with dialogs and no other resource. The last number is the length of testDialogs,
// written by hand, and has to grow with that array.
const ModuleResources testTable = {nullptr, 0, nullptr, 0, nullptr,     0, nullptr, 0,
                                   nullptr, 0, nullptr, 0, testDialogs, 2};

// One message as the procedure received it. What depends on the live dialog is read on arrival,
// because the tests look at some records after the dialog has been destroyed.
struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool visible;
  int wParamId; // WM_INITDIALOG: the id of the control named
};
// File-level state, since the dialog procedure is a plain function that gets no pointer to the
// test. It outlives the dialog, so it can still be read once DialogBox has returned.
std::vector<Seen> seen;
// What the procedure answers to WM_INITDIALOG. Set it and the two ids below before the dialog is
// run, as the message arrives before the first step.
bool initResult = true;
int initFocusId = 0;   // a control that the procedure focuses on WM_INITDIALOG
int initDisableId = 0; // a control that the procedure disables on WM_INITDIALOG

// Ends the dialog with 100 + the id for OK and Cancel; everything else is only recorded.
bool testProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Recorded before anything is acted on, so that the visibility is that of the moment of arrival.
  // The id is looked up for WM_INITDIALOG alone, where wParam is a window handle; for a command it
  // is a number and must not be cast.
  seen.push_back(
      Seen{message, wParam, lParam, widgetOf(dialog)->isVisible(),
           message == WM_INITDIALOG ? GetWindowWord(reinterpret_cast<HWND>(wParam), GWW_ID) : 0});
  if (message == WM_INITDIALOG) {
    // 0 stands for "leave the controls alone"; no control of the test templates has that id.
    if (initDisableId != 0)
      EnableWindow(GetDlgItem(dialog, initDisableId), false);
    if (initFocusId != 0)
      SetFocus(GetDlgItem(dialog, initFocusId));
    return initResult;
  }
  // The 100 keeps these results apart from the -1 for a template that is not found and the -2 with
  // which the driver's watchdog ends a dialog.
  if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    EndDialog(dialog, 100 + static_cast<int>(wParam));
    return true;
  }
  // Commands of the other controls end here too: the procedure never checks a button or moves a
  // scroll bar, so whatever changes in the dialog was done by the window layer or by a step.
  return false;
}

// The ids of the commands in order of arrival, duplicates kept, since seen was last cleared.
// Comparing the whole list therefore also shows a command sent twice or one too many.
std::vector<WPARAM> commands() {
  std::vector<WPARAM> ids;
  for (const Seen &s : seen)
    if (s.message == WM_COMMAND)
      ids.push_back(s.wParam);
  return ids;
}

// The low word of wParam holds the scroll code and the high word the thumb's position, so the code
// has to be cut out before it is compared.
std::vector<int> scrollCodes() {
  std::vector<int> codes;
  for (const Seen &s : seen)
    if (s.message == WM_HSCROLL)
      codes.push_back(LOWORD(static_cast<LPARAM>(s.wParam)));
  return codes;
}

class Dialogs : public testing::Test {
protected:
  // The recorded messages and the settings are globals and would otherwise carry over from one
  // test to the next. This runs once per test, not per dialog: a test that opens several dialogs
  // keeps adding to the same list.
  void SetUp() override {
    seen.clear();
    initResult = true;
    initFocusId = 0;
    initDisableId = 0;
  }

  // Runs the dialog (TestBox unless named) with the steps; gives DialogBox's result.
  int run(std::vector<DialogDriver::Step> steps, const char *name = "TestBox") {
    // The driver has to exist before DialogBox, which returns only when the dialog has ended; its
    // timers then run the steps from inside that call. One of the steps must close the dialog, or
    // the watchdog fails the test.
    DialogDriver driver(std::move(steps));
    FARPROC procedure = MakeProcInstance(testProc, instance);
    const int result = DialogBox(instance, name, nullptr, procedure);
    // Freed only now, because the dialog calls the procedure through this instance until DialogBox
    // returns.
    FreeProcInstance(procedure);
    // Catches a dialog that closed early or did not open at all, in which case checks inside the
    // remaining steps would have been passed over silently.
    EXPECT_TRUE(driver.allStepsRan());
    return result;
  }

  static bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) != 0; }

  HINSTANCE instance = openModule(&testTable);
};

TEST_F(Dialogs, DialogBoxRunsTheTemplateUntilEndDialogAndGivesItsResult) {
  FARPROC unused = MakeProcInstance(testProc, instance);
  // No driver is needed here: with no template of that name, no dialog opens and no loop waits for
  // a step.
  EXPECT_EQ(DialogBox(instance, "NoSuchBox", nullptr, unused), -1);
  FreeProcInstance(unused);
  // Counted after the unused instance is freed, so that the comparison at the end covers the run
  // alone.
  const int instancesBefore = liveProcInstances();
  // Kept beyond the dialog's life, to check at the end that the old handle no longer leads to a
  // widget.
  HWND opened = nullptr;
  const int result = run({[&opened](HWND dialog) {
    opened = dialog;
    EXPECT_EQ(widgetOf(dialog)->windowTitle(), QStringLiteral("Test Box"));
    EXPECT_EQ(menuBarOf(dialog), nullptr) << "a dialog is a top-level window without a menu";
    auto *beta = qobject_cast<QAbstractButton *>(widgetOf(GetDlgItem(dialog, betaId)));
    // A failed ASSERT leaves this step only, not the test. The key at its end is then not pressed,
    // and it is the watchdog that ends the dialog.
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->text(), QStringLiteral("&Beta"));
    EXPECT_EQ(GetWindowWord(GetDlgItem(dialog, betaId), GWW_ID), betaId);
    // The last argument asks for an unsigned number: the same 16 bits read as signed would show
    // -1.
    SetDlgItemInt(dialog, labelId, 65535, false);
    EXPECT_EQ(qobject_cast<QLabel *>(widgetOf(GetDlgItem(dialog, labelId)))->text(),
              QStringLiteral("65535"));
    // The focus is on Alpha, a radio button, so Enter goes to the default push button and arrives
    // as the command IDOK.
    press(dialog, Qt::Key_Return);
  }});
  EXPECT_EQ(result, 100 + IDOK);
  // WM_INITDIALOG came first, before the dialog was shown, naming the first tab stop.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0].message, WM_INITDIALOG);
  EXPECT_FALSE(seen[0].visible);
  EXPECT_EQ(seen[0].wParamId, alphaId);
  EXPECT_EQ(commands(), std::vector<WPARAM>{IDOK});
  // The dialog and its controls are gone; the procedure instance is freed.
  EXPECT_EQ(widgetOf(opened), nullptr);
  EXPECT_EQ(activeDialog(), nullptr);
  EXPECT_EQ(liveProcInstances(), instancesBefore);
}

TEST_F(Dialogs, TrueFromInitDialogFocusesTheFirstTabStopUnlessTheProcedureChoseAControl) {
  // In the last row Alpha is disabled. Beta and Gamma have no WS_TABSTOP and Label is a static
  // text, so the search for the first tab stop goes on to Check. The two rows with Push show that
  // a focus set by the procedure stays, whichever result it returns.
  const struct {
    bool result;
    int focusedByProcedure;
    int disabledByProcedure;
    int focused;
  } cases[] = {{true, 0, 0, alphaId},
               {true, pushId, 0, pushId},
               {false, pushId, 0, pushId},
               {true, 0, alphaId, checkId}}; // the first tab stop disabled on the way
  for (const auto &c : cases) {
    initResult = c.result;
    initFocusId = c.focusedByProcedure;
    initDisableId = c.disabledByProcedure;
    // No focusable control has the id -1, so a step that did not run cannot pass for a result.
    int focused = -1;
    run({[&focused](HWND dialog) {
      focused = focusedId(dialog);
      press(dialog, Qt::Key_Escape);
    }});
    EXPECT_EQ(focused, c.focused) << c.result << " " << c.focusedByProcedure;
  }
}

TEST_F(Dialogs, TabArrowsMnemonicsEnterAndEscapeMoveFocusAndAnswer) {
  struct Case {
    const char *what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int focusAfter;           // the control with the focus afterwards
    std::vector<WPARAM> sent; // the commands that reached the procedure
  };
  // The rows are one continuous walk: each starts from the focus and the checks the row before
  // left, beginning with the focus on Alpha and Beta checked. A row put in or taken out changes
  // what the later ones should expect. Gamma's click checks it, for instance, which is why the
  // group box's mnemonic later finds Gamma and not Beta.
  const std::vector<Case> cases = {
      {"Tab to the next tab stop", Qt::Key_Tab, Qt::NoModifier, checkId, {}},
      {"Tab", Qt::Key_Tab, Qt::NoModifier, barId, {}},
      {"Tab", Qt::Key_Tab, Qt::NoModifier, pushId, {}},
      {"Enter on a push button presses it", Qt::Key_Return, Qt::NoModifier, pushId, {pushId}},
      {"Shift+Tab goes back", Qt::Key_Tab, Qt::ShiftModifier, barId, {}},
      {"Tab past the end wraps", Qt::Key_Tab, Qt::NoModifier, pushId, {}},
      {"Tab", Qt::Key_Tab, Qt::NoModifier, IDOK, {}},
      {"Tab", Qt::Key_Tab, Qt::NoModifier, IDCANCEL, {}},
      {"Tab enters the group at its checked button", Qt::Key_Tab, Qt::NoModifier, betaId, {}},
      {"an arrow moves in the group and clicks", Qt::Key_Down, Qt::NoModifier, gammaId, {gammaId}},
      {"the group wraps, skipping static texts", Qt::Key_Down, Qt::NoModifier, alphaId, {alphaId}},
      {"and back", Qt::Key_Up, Qt::NoModifier, gammaId, {gammaId}},
      {"Alt+letter clicks the next control with it",
       Qt::Key_A,
       Qt::AltModifier,
       alphaId,
       {alphaId}},
      {"the letter alone does the same", Qt::Key_A, Qt::NoModifier, gammaId, {gammaId}},
      {"a group box's mnemonic enters the group after it", Qt::Key_G, Qt::AltModifier, gammaId, {}},
      {"a push button's mnemonic presses it", Qt::Key_P, Qt::AltModifier, gammaId, {pushId}},
      {"a check box's mnemonic clicks it", Qt::Key_C, Qt::AltModifier, checkId, {checkId}},
  };
  // Shared by the steps below through a reference: the number of rows whose key has been pressed.
  // It lives in the test's scope, as the steps run only inside run().
  std::size_t next = 0;
  std::vector<DialogDriver::Step> steps;
  // Beta is checked rather than the group's first button, so that tabbing into the group can tell
  // the checked button from the first one.
  steps.push_back([](HWND dialog) { CheckRadioButton(dialog, alphaId, gammaId, betaId); });
  // A key's effect is checked one step later, when the messages it queued have been handled. Hence
  // one step more than rows: for 17 rows there are 18 steps, of which the first only presses and
  // the last only checks.
  for (std::size_t i = 0; i <= cases.size(); ++i)
    steps.push_back([&cases, &next](HWND dialog) {
      if (next > 0) {
        const Case &done = cases[next - 1];
        EXPECT_EQ(focusedId(dialog), done.focusAfter) << done.what;
        EXPECT_EQ(commands(), done.sent) << done.what;
      }
      // Cleared after the check and before the next key, so that each row's list holds the
      // commands of its own key alone.
      seen.clear();
      if (next < cases.size()) {
        press(dialog, cases[next].key, cases[next].modifiers);
        ++next;
      }
    });
  steps.push_back([](HWND dialog) {
    // An automatic radio button checked itself and cleared the plain ones of its group.
    EXPECT_TRUE(checked(dialog, gammaId));
    // Alpha was clicked twice in the walk, by an arrow and by its mnemonic, yet stays clear
    // because it is a plain radio button. Beta lost its check from the first step when Gamma took
    // it.
    EXPECT_FALSE(checked(dialog, alphaId));
    EXPECT_FALSE(checked(dialog, betaId));
    // Plain check boxes and radio buttons keep their check until the procedure sets it.
    EXPECT_FALSE(checked(dialog, checkId));
    CheckDlgButton(dialog, checkId, BST_CHECKED);
    EXPECT_TRUE(checked(dialog, checkId));
    // A disabled control is passed over.
    EnableWindow(GetDlgItem(dialog, barId), false);
    // The last row left the focus on Check. With the scroll bar disabled, the next tab stop is
    // Push, which the following step checks.
    press(dialog, Qt::Key_Tab);
  });
  steps.push_back([](HWND dialog) {
    EXPECT_EQ(focusedId(dialog), pushId);
    press(dialog, Qt::Key_Escape);
  });
  // Escape reaches the procedure as the command IDCANCEL, though the focus is on Push and not on
  // Cancel.
  EXPECT_EQ(run(steps), 100 + IDCANCEL);
}

TEST_F(Dialogs, ClosingTheWindowAndClicksReachTheProcedure) {
  EXPECT_EQ(run({[](HWND dialog) {
                   clickItem(dialog, betaId);
                   clickItem(dialog, pushId);
                   clickItem(dialog, labelId);
                 },
                 [](HWND dialog) {
                   // An exact list: the click on the static text, the third one, sends no command.
                   EXPECT_EQ(commands(), (std::vector<WPARAM>{betaId, pushId}));
                   // A plain radio button does not check itself.
                   EXPECT_FALSE(checked(dialog, betaId));
                   // Closing the window arrives as IDCANCEL, like Escape, so the procedure ends
                   // the dialog with the same result.
                   widgetOf(dialog)->close();
                 }}),
            100 + IDCANCEL);
}

TEST_F(Dialogs, ScrollBarsSendEveryCodeAndMoveOnlyWhenSet) {
  run({[](HWND dialog) {
         HWND bar = GetDlgItem(dialog, barId);
         SetScrollRange(bar, SB_CTL, 0, 100, false);
         // SetScrollPos returns the position before the call: 0 at first, then 50. The 500 is cut
         // to the range's end, 100.
         EXPECT_EQ(SetScrollPos(bar, SB_CTL, 50, true), 0);
         EXPECT_EQ(SetScrollPos(bar, SB_CTL, 500, true), 50); // kept within the range
         EXPECT_EQ(GetScrollPos(bar, SB_CTL), 100);
         // Back to the middle, which leaves room for the thumb on both sides and gives the
         // position that has to survive all the keys and clicks.
         SetScrollPos(bar, SB_CTL, 50, true);
         SetFocus(bar);
         for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown,
                             Qt::Key_Home, Qt::Key_End})
           press(dialog, key);
       },
       [](HWND dialog) {
         const std::vector<int> keys = {SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL,
                                        SB_PAGEUP, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL,
                                        SB_TOP,    SB_ENDSCROLL, SB_BOTTOM,   SB_ENDSCROLL};
         // Six keys give twelve codes, since each key press is closed by an SB_ENDSCROLL of its
         // own.
         EXPECT_EQ(scrollCodes(), keys);
         HWND bar = GetDlgItem(dialog, barId);
         for (const Seen &s : seen) {
           if (s.message == WM_HSCROLL) {
             EXPECT_EQ(reinterpret_cast<HWND>(s.lParam), bar);
           }
         }
         // The procedure did not answer the codes with SetScrollPos, so the bar stands where it
         // was set.
         EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50);
         // Leaves only the mouse's codes for the next step to look at.
         seen.clear();
         // The mouse: the right arrow, the trough left of the thumb, then the thumb dragged.
         QWidget *widget = widgetOf(bar);
         const int middle = widget->height() / 2;
         QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                           QPoint(widget->width() - 3, middle));
         // Just past the left arrow, taken to be about as wide as the bar is high, and well short
         // of the thumb in the middle.
         QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                           QPoint(widget->height() + 4, middle));
         QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier,
                           QPoint(widget->width() / 2, middle));
         QTest::mouseMove(widget, QPoint(widget->width() / 2 + 20, middle));
         QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier,
                             QPoint(widget->width() / 2 + 20, middle));
       },
       [](HWND dialog) {
         std::vector<int> codes = scrollCodes();
         // Two codes for each of the two clicks and at least three for the drag. The check must
         // come first, as the lines below index from both ends.
         ASSERT_GE(codes.size(), 7u);
         EXPECT_EQ(codes[0], SB_LINEDOWN);
         EXPECT_EQ(codes[1], SB_ENDSCROLL);
         EXPECT_EQ(codes[2], SB_PAGEUP);
         EXPECT_EQ(codes[3], SB_ENDSCROLL);
         // Counted from the end, because a drag may send more than one SB_THUMBTRACK before the
         // position and the end are sent.
         EXPECT_EQ(codes[codes.size() - 3], SB_THUMBTRACK);
         EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
         EXPECT_EQ(codes.back(), SB_ENDSCROLL);
         // The thumb positions lie right of the middle, where it was dragged to.
         const Seen &position = *(std::find_if(seen.rbegin(), seen.rend(), [](const Seen &s) {
           return s.message == WM_HSCROLL &&
                  LOWORD(static_cast<LPARAM>(s.wParam)) == SB_THUMBPOSITION;
         }));
         // The message carries the place the thumb was dragged to, while the bar itself is back at
         // 50: it is up to the procedure to accept the new position.
         EXPECT_GT(HIWORD(static_cast<LPARAM>(position.wParam)), 50);
         EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, barId), SB_CTL), 50);
         press(dialog, Qt::Key_Escape);
       }});
}

// QAccessible keeps the interface in its cache and owns it, so callers do not delete it.
QAccessibleInterface *accessibleOf(HWND dialog, int id) {
  return QAccessible::queryAccessibleInterface(widgetOf(GetDlgItem(dialog, id)));
}

TEST_F(Dialogs, EveryControlIsAnAccessibleObject) {
  run({[](HWND dialog) {
    CheckRadioButton(dialog, alphaId, gammaId, betaId);
    EnableWindow(GetDlgItem(dialog, gammaId), false);
    HWND bar = GetDlgItem(dialog, barId);
    SetScrollRange(bar, SB_CTL, 0, 127, false);
    SetScrollPos(bar, SB_CTL, 80, true);
    // The names are expected without the mnemonic's ampersand, "Gamm&a" as "Gamma". The scroll bar
    // has no text in the template and none is set here, so its name is empty.
    const struct {
      int id;
      QAccessible::Role role;
      const char *name;
    } controls[] = {
        {alphaId, QAccessible::RadioButton, "Alpha"}, {betaId, QAccessible::RadioButton, "Beta"},
        {gammaId, QAccessible::RadioButton, "Gamma"}, {checkId, QAccessible::CheckBox, "Check"},
        {pushId, QAccessible::Button, "Push"},        {IDOK, QAccessible::Button, "OK"},
        {labelId, QAccessible::StaticText, "Label"},  {barId, QAccessible::ScrollBar, ""},
    };
    for (const auto &c : controls) {
      QAccessibleInterface *accessible = accessibleOf(dialog, c.id);
      ASSERT_NE(accessible, nullptr) << c.id;
      EXPECT_EQ(accessible->role(), c.role) << c.id;
      EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromLatin1(c.name)) << c.id;
    }
    EXPECT_TRUE(accessibleOf(dialog, betaId)->state().checked);
    EXPECT_FALSE(accessibleOf(dialog, alphaId)->state().checked);
    EXPECT_TRUE(accessibleOf(dialog, gammaId)->state().disabled);
    QAccessibleValueInterface *value = accessibleOf(dialog, barId)->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 80);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 127);
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(widgetOf(dialog));
    EXPECT_EQ(box->role(), QAccessible::Dialog);
    EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("Test Box"));
    press(dialog, Qt::Key_Escape);
  }});
}

// A radio button reads inside its group box, with the label after it on its row; a scroll bar
// reads the number its field shows, its range moved alike, and takes its window text as its
// name.
TEST_F(Dialogs, ControlsReadWithTheirGroupTheirLabelAndTheValueShown) {
  run({[](HWND dialog) {
        QAccessibleInterface *slow = accessibleOf(dialog, slowId);
        EXPECT_EQ(slow->text(QAccessible::Name), QStringLiteral("Slow, mm = 46"));
        EXPECT_EQ(accessibleOf(dialog, fastId)->text(QAccessible::Name),
                  QStringLiteral("Fast, mm = 184"));
        QAccessibleInterface *group = slow->parent();
        EXPECT_EQ(group->role(), QAccessible::Grouping);
        EXPECT_EQ(group->text(QAccessible::Name), QStringLiteral("Tempi"));
        // The two radio buttons. The "mm" texts lie within the box's frame as well but do not
        // count as its children.
        EXPECT_EQ(group->childCount(), 2);
        const auto labels = slow->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0].first->text(QAccessible::Name), QStringLiteral("Tempi"));

        HWND bar = GetDlgItem(dialog, channelBarId);
        // The bar runs from 0 to 15 and stands at 3 while its field shows 4. That difference of 1
        // is added to everything that is read: the value becomes 4, the minimum 1 and the maximum
        // 16.
        SetScrollRange(bar, SB_CTL, 0, 15, false);
        SetDlgItemInt(dialog, channelFieldId, 4, false);
        SetScrollPos(bar, SB_CTL, 3, true);
        SetWindowText(bar, "Voice 1 channel");
        QAccessibleInterface *channel = accessibleOf(dialog, channelBarId);
        EXPECT_EQ(channel->text(QAccessible::Name), QStringLiteral("Voice 1 channel"));
        EXPECT_EQ(channel->valueInterface()->currentValue().toInt(), 4);
        EXPECT_EQ(channel->valueInterface()->minimumValue().toInt(), 1);
        EXPECT_EQ(channel->valueInterface()->maximumValue().toInt(), 16);
        EXPECT_EQ(channel->text(QAccessible::Value), QStringLiteral("4"));

        // Without a number field on its row, this bar reads its own position unchanged.
        HWND spread = GetDlgItem(dialog, spreadBarId);
        SetScrollRange(spread, SB_CTL, 0, 100, false);
        SetScrollPos(spread, SB_CTL, 30, true);
        EXPECT_EQ(accessibleOf(dialog, spreadBarId)->valueInterface()->currentValue().toInt(), 30);
        press(dialog, Qt::Key_Escape);
      }},
      "ReadBox");
}

// The text as drawn, so that the ampersand marking a mnemonic does not add to the measured width.
QString shown(const char *text) {
  QString s = QString::fromLatin1(text);
  return s.remove(QLatin1Char('&'));
}

// The room beside a control's text that its kind takes (indicator, frame).
int besideText(const DialogItemTemplate &item, const QWidget *widget) {
  const QStyle *style = widget->style();
  if (std::strcmp(item.className, "Button") != 0)
    return 0;
  // The low four bits of the style hold the kind of button; the rest are flags such as WS_TABSTOP.
  // A kind not listed is given a push button's room, a margin on either side.
  switch (item.style & 0xF) {
  case BS_RADIOBUTTON:
  case BS_AUTORADIOBUTTON:
    return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
  case BS_CHECKBOX:
    return style->pixelMetric(QStyle::PM_IndicatorWidth) +
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
  case BS_GROUPBOX:
    return 0;
  default:
    return 2 * style->pixelMetric(QStyle::PM_ButtonMargin);
  }
}

TEST_F(Dialogs, TheProgramsTemplatesBecomePixelsOfTheirFontAndNoTextIsCut) {
  HINSTANCE program = testInstance();
  for (const char *name : {"OptionsBox", "TempoBox", "MIDIBox", "AboutBox"}) {
    const DialogTemplate *layout = findDialogTemplate(program, name);
    ASSERT_NE(layout, nullptr) << name;
    // The driver is used directly, since run() is tied to the fixture's own module and recording
    // procedure.
    DialogDriver driver({[layout, name](HWND dialog) {
      QWidget *box = widgetOf(dialog);
      EXPECT_EQ(box->font().family(), QStringLiteral("DejaVu Sans")) << name;
      EXPECT_EQ(box->font().pointSize(), 8) << name;
      const QFontMetrics metrics(box->font());
      // The units: a quarter of the character width across, an eighth of the height down;
      // the character at least the alphabet's average.
      const int height = metrics.height();
      const int width = box->width() * 4 / layout->width;
      // The 52 letters' width over 26 is twice the average; adding 1 before halving rounds to the
      // nearest pixel. A width of 390 gives 15, then 16 / 2 = 8 for an average of 7.5.
      const int average = (metrics.horizontalAdvance(QStringLiteral(
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                               26 +
                           1) /
                          2;
      EXPECT_GE(width, average) << name;
      // Multiplied before dividing, as integer division would lose the fraction: 100 units at a
      // height of 15 give 1500 / 8 = 187, but 15 / 8 alone would already be 1.
      EXPECT_EQ(box->height(), layout->height * height / 8) << name;
      for (int i = 0; i < layout->itemCount; ++i) {
        const DialogItemTemplate &item = layout->items[i];
        QWidget *widget = nullptr;
        // Controls without an id are found by their place (a radio button inside its group
        // box).
        const auto placeOf = [box](const QWidget *child) {
          return QRect(child->mapTo(box, QPoint(0, 0)), child->size());
        };
        // Searches all descendants, not just direct children, and maps each place to the dialog,
        // because a nested control's own geometry is relative to its parent.
        for (QWidget *child : box->findChildren<QWidget *>())
          if (placeOf(child).topLeft() == QPoint(item.x * width / 4, item.y * height / 8))
            widget = child;
        ASSERT_NE(widget, nullptr) << name << " item " << i;
        // An item of width 0 states no size in the template, so only its place is checked.
        if (item.width > 0) {
          EXPECT_EQ(placeOf(widget), QRect(item.x * width / 4, item.y * height / 8,
                                           item.width * width / 4, item.height * height / 8))
              << name << " item " << i;
        }
        // strcmp gives 0 for equal names, so this lets through everything but scroll bars.
        if (item.text != nullptr && item.width > 0 && std::strcmp(item.className, "ScrollBar")) {
          const int needed = metrics.horizontalAdvance(shown(item.text)) + besideText(item, widget);
          EXPECT_LE(needed, widget->width()) << name << " " << item.text;
          // The line of text may be up to two pixels higher than its control.
          EXPECT_LE(metrics.height(), widget->height() + 2) << name << " " << item.text;
        }
      }
      press(dialog, Qt::Key_Escape);
    }});
    FARPROC procedure = MakeProcInstance(endAtOnce, program);
    DialogBox(program, name, nullptr, procedure);
    FreeProcInstance(procedure);
    // DialogBox's result is not looked at; a dialog that failed to open shows up here, as its step
    // never ran.
    EXPECT_TRUE(driver.allStepsRan()) << name;
  }
}

} // namespace
