// What the program settles before its window system starts: its command line and the
// display platform the window system will use.
#pragma once

#include <optional>

// Answers --help and --version on standard output (exit status 0) and any other argument
// with a one-line usage on standard error (exit status 2). Empty when there are no
// arguments and the program should start.
std::optional<int> answerCommandLine(int argc, char **argv);

// On a Wayland session, runs the windows through XWayland unless the user has chosen a
// platform with QT_QPA_PLATFORM: only there can the program place its own windows, as it
// does when it centres its dialogs and help windows on the screen.
void chooseDisplayPlatform();
