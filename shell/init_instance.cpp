// Start-up: the window classes, the resources kept for the run, the measurements of the
// machine, and the main window with its controls.
#include "shell/start_up.h"

#include "generation/dialog_services.h"
#include "generation/random_source.h"
#include "notation/drawing_objects.h"
#include "resources/resource_ids.h"
#include "shell/centre_dialog.h"
#include "shell/display_metrics.h"
#include "shell/layout_main_window.h"
#include "shell/main_window.h"
#include "shell/scorecard.h"
#include "shell/text_window.h"
#include "sound/delay_timer.h"
#include "sound/mpu401_port.h"
#include "sound/pitch_table.h"
#include "sound/sound_settings.h"

#include <initializer_list>

// The accelerator table, the texts and the help handles below are filled once by initInstance and
// then shared by the shell.
HACCEL accelerators = nullptr;
char correctText[judgementTextSize];
char wrongText[judgementTextSize];
char clickExampleText[statusTextSize];
char useKeysText[statusTextSize];
char playModeText[statusTextSize];
char selectStartText[statusTextSize];
HGLOBAL introText = nullptr;
HGLOBAL keysText = nullptr;
HGLOBAL midiText = nullptr;
HGLOBAL scoreText = nullptr;

namespace {

HGLOBAL loadText(HINSTANCE instance, const char *name) {
  return LoadResource(instance, FindResource(instance, name, "TEXT"));
}

} // namespace

// Registers the classes of the main, scorecard and text windows, stopping at the first failure. It
// must succeed before initInstance runs, because CreateWindow there asks for "AurelWClass" by
// name.
bool defineWindowClasses(HINSTANCE instance) {
  WNDCLASS aurel;
  aurel.style = CS_HREDRAW | CS_VREDRAW;
  aurel.lpfnWndProc = MAINWNDPROC;
  // Room for the scorecard's handle, which initInstance sets to zero and repaintScorecard reads.
  aurel.cbWndExtra = 4;
  aurel.hInstance = instance;
  aurel.hIcon = LoadIcon(instance, "aurel");
  aurel.hCursor = LoadCursor(nullptr, IDC_ARROW);
  aurel.hbrBackground = GetStockBrush(WHITE_BRUSH);
  aurel.lpszMenuName = "AurelMenu";
  aurel.lpszClassName = "AurelWClass";
  if (!RegisterClass(&aurel))
    return false;

  WNDCLASS score;
  score.style = CS_HREDRAW | CS_VREDRAW;
  score.lpfnWndProc = SCOREWNDPROC;
  score.cbWndExtra = 4;
  score.hInstance = instance;
  score.hCursor = LoadCursor(nullptr, IDC_ARROW);
  score.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  score.lpszMenuName = "ScoreMenu";
  score.lpszClassName = "ScoreWClass";
  if (!RegisterClass(&score))
    return false;

  WNDCLASS text;
  text.style = CS_HREDRAW | CS_VREDRAW;
  text.lpfnWndProc = TEXTWNDPROC;
  text.cbWndExtra = 8;
  text.hInstance = instance;
  text.hCursor = LoadCursor(nullptr, IDC_ARROW);
  text.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  text.lpszClassName = "TextWClass";
  return RegisterClass(&text);
}

HWND initInstance(HINSTANCE instance, int showCommand) {
  programModule = instance;
  makeDrawingObjects(instance);
  accelerators = LoadAccelerators(instance, "Accelerators");
  LoadString(instance, idsCorrect, correctText, judgementTextSize);
  LoadString(instance, idsWrong, wrongText, judgementTextSize);
  LoadString(instance, idsClickExample, clickExampleText, statusTextSize);
  LoadString(instance, idsUseKeys, useKeysText, statusTextSize);
  LoadString(instance, idsPlayMode, playModeText, statusTextSize);
  LoadString(instance, idsSelectStart, selectStartText, statusTextSize);
  introText = loadText(instance, "IntroText");
  keysText = loadText(instance, "KeysText");
  midiText = loadText(instance, "MIDIText");
  scoreText = loadText(instance, "ScoreText");

  // The second measurement is the one that stands.
  calibrateDelay();
  calibrateDelay();
  soundSettings.outputMode = mpuReset() == 0 ? outputMidi : outputSpeaker;

  DisplayMetrics &d = displayMetrics;
  d.screenWidth = static_cast<std::int16_t>(GetSystemMetrics(SM_CXSCREEN));
  d.screenHeight = static_cast<std::int16_t>(GetSystemMetrics(SM_CYSCREEN));
  d.clientWidth = static_cast<std::int16_t>((d.screenWidth * 9) / 10);
  d.clientHeight = static_cast<std::int16_t>((d.screenHeight * 9) / 10);
  // The dialogs below the shell centre themselves on this screen size, and show their
  // messages in the window system's boxes.
  centreDialogHook = centreDialog;
  showMessageBox = MessageBox;

  char title[60];
  LoadString(instance, idsTitle, title, 60);
  HWND mainWindow = CreateWindow("AurelWClass", title, WS_OVERLAPPEDWINDOW, d.screenWidth / 20,
                                 d.screenHeight / 20, d.clientWidth, d.clientHeight, nullptr,
                                 nullptr, instance, nullptr);
  if (mainWindow == nullptr)
    return nullptr;
  SetWindowLong(mainWindow, 0, 0); // no scorecard yet

  HDC dc = GetDC(mainWindow);
  TEXTMETRIC metrics;
  GetTextMetrics(dc, &metrics);
  d.charWidth = metrics.tmAveCharWidth;
  d.lineHeight = static_cast<std::int16_t>(metrics.tmHeight + metrics.tmExternalLeading);
  ReleaseDC(mainWindow, dc);

  ShowWindow(mainWindow, showCommand);
  UpdateWindow(mainWindow);
  createControls(mainWindow);
  layoutMainWindow(mainWindow);
  programRandom.seed(calendarTimeSeed());
  buildPitchTable();
  return mainWindow;
}

// Gives back the drawing objects and help texts that initInstance acquired, then asks the message
// loop to end with exit code 0.
void shutDown() {
  deleteDrawingObjects();
  // The loop goes over the addresses of the handles, so that the globals themselves become null
  // and not copies of them.
  for (HGLOBAL *text : {&introText, &keysText, &midiText, &scoreText}) {
    FreeResource(*text);
    *text = nullptr;
  }
  PostQuitMessage(0);
}
