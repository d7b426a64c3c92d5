// The program's entry, its start-up and its end, and what start-up keeps for the whole run.
#pragma once

#include "platform/window/window.h"
#include "resources/program_resources.h"

inline constexpr int statusTextSize = 50;
inline constexpr int judgementTextSize = 32;

extern HACCEL accelerators;
// The status texts that the test flow shows.
extern char correctText[judgementTextSize];   // 314
extern char wrongText[judgementTextSize];     // 315
extern char clickExampleText[statusTextSize]; // 311
extern char useKeysText[statusTextSize];      // 312
extern char playModeText[statusTextSize];     // 316
extern char selectStartText[statusTextSize];  // 305
// The help texts, loaded for the whole run.
extern HGLOBAL introText;
extern HGLOBAL keysText;
extern HGLOBAL midiText;
extern HGLOBAL scoreText;

// The platform's program entry; gives the exit code.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, const char *commandLine,
            int showCommand);

// Registers AurelWClass, ScoreWClass and TextWClass in that order; false at the first refusal.
bool defineWindowClasses(HINSTANCE instance);

// Loads the resources, measures the machine and makes the main window with its controls;
// null when the main window cannot be made.
HWND initInstance(HINSTANCE instance, int showCommand);

// Puts the records of a run (settings, options, the test, its state and scores, the display's
// measures, the command buttons' enabled state and the controls' handles) back to their values
// at load, so that a second start in one process begins as a fresh one does.
void resetProgramState();

// The end, on WM_DESTROY of the main window: frees what start-up and the layout made and
// ends the message loop.
void shutDown();
