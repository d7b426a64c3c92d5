// Inside the window layer: dialogs and the controls that their templates make.
// Only platform/window includes this header.
#pragma once

#include "platform/window/window_internal.h"

#include <QRect>

#include <utility>
#include <vector>

namespace windowlayer {

// Queues a message for the modal loop of the dialog that control belongs to (a click, a
// scroll); the loop hands it to the dialog procedure in the order it happened.
void postToDialog(WindowRecord *control, UINT message, WPARAM wParam, LPARAM lParam);
// The control of item, a child of dialog at the rectangle in pixels; null for a class that
// the layer does not know.
WindowRecord *createDialogControl(WindowRecord *dialog, const DialogItemTemplate &item,
                                  const QRect &pixels, HINSTANCE instance);
// The text as drawn: every & marks the next letter and is not shown itself.
QString withoutMarks(const char *text);
// The room a control's text needs beside it (indicator, button frame, and the clearance from
// the control after it) in pixels, for the choice of the dialog's units.
int controlTextRoom(const DialogItemTemplate &item, const QFont &font);
// The space that a text keeps clear of the control after it on its row: as much as a radio
// button keeps between its circle and its text, so that no text reads as the next control's.
int textClearance();
// Clicks the control as the mouse would: a button's command, a radio button's check.
void clickControl(WindowRecord *control);
// The dialog's controls in the order of its template.
std::vector<WindowRecord *> controlsOf(WindowRecord *dialog);
// The group around control, as indices first..last - 1 into controls: from the control that
// starts it (WS_GROUP, or the first) up to the next that starts another.
std::pair<int, int> groupAround(const std::vector<WindowRecord *> &controls,
                                const WindowRecord *control);

} // namespace windowlayer
