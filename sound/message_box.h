// Message boxes, which the window layer shows. It installs showMessageBox at start-up;
// until then a message goes to standard error, and tests install a recorder.
#pragma once

// The window that owns a box: the window layer's HWND, passed through untouched.
using OwnerWindow = void *;

enum MessageBoxStyle : unsigned {
  informationOk, // an information icon and a single OK button
};

// Shows text under caption, owned by owner, and returns the id of the button chosen.
using MessageBoxFunction = int (*)(OwnerWindow owner, const char *text, const char *caption,
                                   MessageBoxStyle style);
extern MessageBoxFunction showMessageBox;
