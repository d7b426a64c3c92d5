// The main window: its controls, its procedure and the exit question.
#include "shell/main_window.h"

#include "notation/draw_example.h"
#include "notation/layout_main_window.h"
#include "resources/strings.h"
#include "shell/display_metrics.h"
#include "shell/start_up.h"
#include "shell/test_flow.h"
#include "sound/mpu401_port.h"
#include "sound/sound_settings.h"

HWND startButton = nullptr;
HWND againButton = nullptr;
HWND scoreButton = nullptr;
HWND playButton = nullptr;
HWND exitButton = nullptr;
HWND exampleButtons[6] = {};
HWND statusLine = nullptr;
std::int16_t buttonEnabled[5] = {1, 0, 0, 0, 1};
HPEN dottedPen = nullptr;

namespace {

constexpr DWORD pushButtonStyle = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;

HWND makeCommandButton(HWND window, int stringId, int id) {
  char text[20];
  LoadString(stringId, text, 20);
  return CreateWindow("Button", text, pushButtonStyle, 0, 0, 0, 0, window, id, programModule,
                      nullptr);
}

void setSoundChecks(HMENU menu) {
  CheckMenuItem(menu, 160, soundSettings.outputMode == outputSpeaker ? MF_CHECKED : MF_UNCHECKED);
  CheckMenuItem(menu, 161, soundSettings.outputMode > outputSpeaker ? MF_CHECKED : MF_UNCHECKED);
}

void closeMainWindow(HWND window) {
  if (confirmExit(window))
    DestroyWindow(window);
}

LRESULT command(HWND window, WPARAM wParam, LPARAM lParam) {
  switch (wParam) {
  case 160:
    soundSettings.outputMode = outputSpeaker;
    return 0;
  case 161:
    if (resetMidiWithMessages(window)) {
      soundSettings.outputMode = outputMidi;
      soundSettings.midiDevice = midiDeviceMpu401;
    }
    return 0;
  case 162:
    soundSettings.outputMode = outputSilent;
    return 0;
  case 100: // Options
  case 149: // Tempo
  case 210: // Help: Introduction
  case 211: // Help: Keyboard
  case 212: // Help: MIDI Details
  case 214: // Help: About
  case 252: // Score
    return 0;
  case 250:
  case startKeyId:
    startTest(window, static_cast<int>(wParam));
    return 0;
  case 251:
    playAgain(window);
    return 0;
  case 253:
    enterPlayMode(window);
    return 0;
  case 254:
    closeMainWindow(window);
    return 0;
  case 260:
  case 261:
  case 262:
  case 263:
  case 264:
  case 265:
    SetFocus(exampleButtons[wParam - 260]);
    chooseExample(window, static_cast<int>(wParam - 260));
    return 0;
  default:
    return DefWindowProc(window, WM_COMMAND, wParam, lParam);
  }
}

} // namespace

void createControls(HWND window) {
  startButton = makeCommandButton(window, 301, 250);
  againButton = makeCommandButton(window, 302, 251);
  scoreButton = makeCommandButton(window, 303, 252);
  playButton = makeCommandButton(window, 304, 253);
  exitButton = makeCommandButton(window, 306, 254);
  for (int i = 0; i < 6; ++i)
    exampleButtons[i] =
        CreateWindow("Button", nullptr, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 0, 0, window,
                     firstExampleButtonId + i, programModule, nullptr);
  char text[60];
  LoadString(310, text, 60);
  statusLine = CreateWindow("Static", text, WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 0, 0, 0, window,
                            0, programModule, nullptr);
}

bool confirmExit(HWND window) {
  char caption[30];
  char text[60];
  LoadString(400, caption, 30);
  LoadString(401, text, 60);
  return MessageBox(window, text, caption, MB_ICONQUESTION | MB_OKCANCEL) != IDCANCEL;
}

LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_CREATE:
    dottedPen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    return 0;
  case WM_SIZE:
    displayMetrics.clientWidth = static_cast<std::int16_t>(LOWORD(lParam));
    displayMetrics.clientHeight = static_cast<std::int16_t>(HIWORD(lParam));
    layoutMainWindow(window);
    return 0;
  case WM_DRAWITEM:
    drawExample(reinterpret_cast<const DRAWITEMSTRUCT *>(lParam));
    autoPlayCheck(window);
    return 0;
  case WM_INITMENU:
    // The system menu is entered with a menu of its own: no marks there.
    if (reinterpret_cast<HMENU>(wParam) != GetMenu(window))
      return 0;
    setSoundChecks(GetMenu(window));
    return DefWindowProc(window, message, wParam, lParam);
  case WM_COMMAND:
    return command(window, wParam, lParam);
  case WM_CLOSE:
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
