// The main window: its controls, its procedure and the exit question.
#include "shell/main_window.h"

#include "generation/options_dialog.h"
#include "notation/describe_example.h"
#include "notation/draw_example.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "shell/centre_dialog.h"
#include "shell/display_metrics.h"
#include "shell/flow_and_scoring.h"
#include "shell/layout_main_window.h"
#include "shell/scorecard.h"
#include "shell/start_up.h"
#include "shell/text_window.h"
#include "sound/midi_dialog.h"
#include "sound/mpu401_port.h"
#include "sound/sound_settings.h"
#include "sound/tempo_dialog.h"

HWND startButton = nullptr;
HWND againButton = nullptr;
HWND scoreButton = nullptr;
HWND playButton = nullptr;
HWND exitButton = nullptr;
HWND exampleButtons[6] = {};
HWND statusLine = nullptr;
// At start only Start and Exit can be pressed.
std::int16_t buttonEnabled[5] = {1, 0, 0, 0, 1};

namespace {

constexpr DWORD pushButtonStyle = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;

// The button has no size until layoutMainWindow places it. Its id comes back as wParam of
// WM_COMMAND, and a caption longer than 19 characters is cut to leave room for the closing null.
HWND makeCommandButton(HWND window, int stringId, int id) {
  char text[20];
  LoadString(programModule, stringId, text, 20);
  return CreateWindow("Button", text, pushButtonStyle, 0, 0, 0, 0, window, id, programModule,
                      nullptr);
}

// Each whole drawing of an example tells a screen reader what it now shows.
void describeForScreenReader(int index) {
  char description[exampleDescriptionSize];
  describeExample(index, description, exampleDescriptionSize);
  SetWindowDescription(exampleButtons[index], description);
}

// Both marks come from outputMode, so at most one is set. A mode above outputSpeaker counts as
// MIDI here, and one below it would clear both.
void setSoundChecks(HMENU menu) {
  CheckMenuItem(menu, cmdSpeaker,
                soundSettings.outputMode == outputSpeaker ? MF_CHECKED : MF_UNCHECKED);
  CheckMenuItem(menu, cmdMidi,
                soundSettings.outputMode > outputSpeaker ? MF_CHECKED : MF_UNCHECKED);
}

// An example button is named "Example k" for a screen reader, as the numbers 1 to 6 show it.
void nameExample(int index) {
  char name[20];
  // The limit of 16 gives at most 15 characters, so the blank, the digit and the null always fit
  // in name. With a string of 7 characters and index 0, the blank goes to name[7], '1' to name[8]
  // and the null to name[9].
  const int length = LoadString(programModule, idsExampleName, name, 16);
  name[length] = ' ';
  name[length + 1] = static_cast<char>('1' + index);
  name[length + 2] = '\0';
  SetWindowText(exampleButtons[index], name);
  describeForScreenReader(index);
}

// Runs the dialog templateName with procedure, owned by the main window; gives its result.
int runDialog(HWND window, const char *templateName, DLGPROC procedure) {
  // The instance made here must outlive the dialog. DialogBox returns only when the dialog has
  // ended, so it can be freed straight after.
  FARPROC instance = MakeProcInstance(procedure, programModule);
  const int result = DialogBox(programModule, templateName, window, instance);
  FreeProcInstance(instance);
  return result;
}

// Shared by the Exit button and WM_CLOSE, so both ask first. A yes destroys the window, and the
// WM_DESTROY that follows runs shutDown.
void closeMainWindow(HWND window) {
  if (confirmExit(window))
    DestroyWindow(window);
}

// Carries out one WM_COMMAND from a menu, key or button; ids not listed go to DefWindowProc. The
// whole of wParam is compared, so it must hold the id alone, with no notification code in its
// upper half.
LRESULT command(HWND window, WPARAM wParam, LPARAM lParam) {
  switch (wParam) {
  case cmdSpeaker:
    soundSettings.outputMode = outputSpeaker;
    return 0;
  case cmdMidi:
    // Mode and device change only when the reset succeeds, but the dialog opens either way. They
    // are set before it because it reads both on opening: after a failed reset in speaker mode it
    // comes up with the MPU-401 choice disabled.
    if (resetMidiWithMessages(window)) {
      soundSettings.outputMode = outputMidi;
      soundSettings.midiDevice = midiDeviceMpu401;
    }
    runDialog(window, "MIDIBox", MIDIDLGPROC);
    return 0;
  case cmdHiddenMidi:
    runDialog(window, "MIDIBox", MIDIDLGPROC);
    // Set after the dialog, because its OK can set outputMode to outputMidi and would otherwise
    // undo the silent mode.
    soundSettings.outputMode = outputSilent;
    return 0;
  case cmdOptions:
    // A result of 0 leaves the running test as it is.
    if (runDialog(window, "OptionsBox", OPTIONSDLGPROC) != 0)
      resetAfterOptions(window);
    return 0;
  case cmdTempo:
    runDialog(window, "TempoBox", TEMPODLGPROC);
    return 0;
  case cmdAbout:
    runDialog(window, "AboutBox", ABOUT);
    return 0;
  case cmdIntroduction:
    openTextWindow(programModule, window, introText, idsIntroductionHelp);
    return 0;
  case cmdKeyboard:
    openTextWindow(programModule, window, keysText, idsKeyboardHelp);
    return 0;
  case cmdMidiDetails:
    openTextWindow(programModule, window, midiText, idsMidiDetailsHelp);
    return 0;
  case scoreButtonId:
    showScorecard(window);
    return 0;
  case startButtonId:
  case startKeyId:
    // The id is handed on so that startTest can tell the button from the key.
    startTest(window, static_cast<int>(wParam));
    return 0;
  case againButtonId:
    playAgain(window);
    return 0;
  case playButtonId:
    enterPlayMode(window);
    return 0;
  case exitButtonId:
    closeMainWindow(window);
    return 0;
  case firstExampleButtonId:
  case firstExampleButtonId + 1:
  case firstExampleButtonId + 2:
  case firstExampleButtonId + 3:
  case firstExampleButtonId + 4:
  case lastExampleButtonId: {
    // The six ids must be consecutive, in the order of exampleButtons: firstExampleButtonId + 2
    // gives index 2, the button named with the number 3.
    const int index = static_cast<int>(wParam) - firstExampleButtonId;
    // A command that did not come from a click has not moved the focus, so it is moved here.
    SetFocus(exampleButtons[index]);
    chooseExample(window, index);
    return 0;
  }
  default:
    return DefWindowProc(window, WM_COMMAND, wParam, lParam);
  }
}

} // namespace

// WM_CREATE makes no controls, so the handles stay null until this has run, and a layout before it
// has nothing to place.
void createControls(HWND window) {
  startButton = makeCommandButton(window, idsStart, startButtonId);
  againButton = makeCommandButton(window, idsAgain, againButtonId);
  scoreButton = makeCommandButton(window, idsScore, scoreButtonId);
  playButton = makeCommandButton(window, idsPlay, playButtonId);
  exitButton = makeCommandButton(window, idsExit, exitButtonId);
  for (int i = 0; i < 6; ++i) {
    // Owner-drawn, so its picture is requested from the main window through WM_DRAWITEM. The
    // handle must be stored before nameExample, which reads it from exampleButtons.
    exampleButtons[i] =
        CreateWindow("Button", nullptr, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 0, 0, window,
                     firstExampleButtonId + i, programModule, nullptr);
    nameExample(i);
  }
  char text[60];
  LoadString(programModule, idsBegin, text, 60);
  statusLine = CreateWindow("Static", text, WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 0, 0, 0, window,
                            0, programModule, nullptr);
  MarkAsStatusLine(statusLine);
}

bool confirmExit(HWND window) {
  char caption[30];
  char text[60];
  LoadString(programModule, idsConfirmExit, caption, 30);
  LoadString(programModule, idsReallyExit, text, 60);
  // Only Cancel keeps the program running. Any other result counts as yes, including the 0 of a
  // message box that could not be shown.
  return MessageBox(window, text, caption, MB_ICONQUESTION | MB_OKCANCEL) != IDCANCEL;
}

LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_CREATE:
    return 0;
  case WM_SIZE:
    // The size is stored first because layoutMainWindow takes it from displayMetrics, not from a
    // parameter. An lParam of 0x01E00280 gives a width of 640 and a height of 480.
    displayMetrics.clientWidth = static_cast<std::int16_t>(LOWORD(lParam));
    displayMetrics.clientHeight = static_cast<std::int16_t>(HIWORD(lParam));
    layoutMainWindow(window);
    return 0;
  case WM_DRAWITEM: {
    const auto *item = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
    // A false result leaves drawPending set and the description as it was. autoPlayCheck runs in
    // both cases, and after the flag is cleared, so it sees the new state.
    if (drawExample(item)) {
      testState.drawPending[item->CtlID - firstExampleButtonId] = 0;
      describeForScreenReader(item->CtlID - firstExampleButtonId);
    }
    autoPlayCheck(window);
    return 0;
  }
  case WM_INITMENU:
    // The system menu is entered with a menu of its own: no marks there.
    if (reinterpret_cast<HMENU>(wParam) != GetMenu(window))
      return 0;
    // The marks are refreshed whenever the menu is entered, so code that changes outputMode need
    // not touch the menu.
    setSoundChecks(GetMenu(window));
    return DefWindowProc(window, message, wParam, lParam);
  case WM_COMMAND:
    return command(window, wParam, lParam);
  case WM_CLOSE:
    // Not passed on to DefWindowProc, which would destroy the window without asking.
    closeMainWindow(window);
    return 0;
  case WM_CTLCOLOR:
    return 0;
  case WM_DESTROY:
    shutDown();
    return 0;
  default:
    return DefWindowProc(window, message, wParam, lParam);
  }
}
