// The Tempo dialog: eight tempo names as radio buttons; OK stores the chosen metronome mark.
#pragma once

#include "platform/window/window.h"

// The procedure of TempoBox; always ends the dialog with 0.
bool TEMPODLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
