// The MIDI options dialog: the device, Omni On and Poly On, the volume and channel of each
// voice and the chord spread, with a reset and three test chords. Everything but the device
// acts at once; Cancel puts back what was in force when the dialog opened.
#pragma once

#include "platform/window/window.h"

// The procedure of MIDIBox; always ends the dialog with 0.
bool MIDIDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
