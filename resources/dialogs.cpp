// The dialog templates: sizes and positions in dialog units, controls in tab order.
#include "platform/window/window.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"

namespace {

// All four dialogs in programDialogs share this frame, so a change here reaches each of them.
// WS_POPUP makes a dialog a top-level window rather than a child, and WS_SYSMENU needs WS_CAPTION
// beside it.
constexpr DWORD dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// Every control style below starts from these two bits; without WS_VISIBLE a control would be
// created but stay hidden.
constexpr DWORD control = WS_CHILD | WS_VISIBLE;
// Just a frame with a title: it is no tab stop, and its items carry the id -1 because no code
// needs to address them.
constexpr DWORD groupBox = control | BS_GROUPBOX;
// WS_GROUP opens a group that runs, in table order, until the next control with WS_GROUP. The
// arrow keys move inside that group, while Tab enters it here.
constexpr DWORD firstRadio = control | BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP;
// Follows a firstRadio and must not carry WS_GROUP, or it would split the choice in two.
// BS_RADIOBUTTON does not check itself when clicked; the dialog's code has to move the mark.
constexpr DWORD radio = control | BS_RADIOBUTTON;
// Unlike BS_RADIOBUTTON, this kind sets its own check mark on a click.
constexpr DWORD autoRadio = control | BS_AUTORADIOBUTTON;
// BS_CHECKBOX leaves its mark alone on a click, so the dialog's code must toggle it.
constexpr DWORD checkBox = control | BS_CHECKBOX | WS_TABSTOP;
// Enter presses this button. Its WS_GROUP also closes the radio group before it, so the arrow keys
// do not run from the radio buttons into OK.
constexpr DWORD defaultButton = control | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP;
// Each such button is a group of its own, reached by Tab and not by the arrow keys from its
// neighbour.
constexpr DWORD groupButton = control | BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP;
// Without WS_GROUP the button stays in the group already open at its place in the table.
constexpr DWORD button = control | BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD leftText = control | SS_LEFT;
// For numbers that change: the last digit keeps its place whether the value has one digit or more.
constexpr DWORD rightText = control | SS_RIGHT;
// Text is centred in its own rectangle, not in the dialog. In the About box x 0 with width 144
// spans the whole dialog, and x 30 with width 84 has the same middle, 30 + 42 = 72.
constexpr DWORD centredText = control | SS_CENTER | WS_GROUP;
// The scroll bars are tab stops, so that the keyboard reaches every one of them.
constexpr DWORD scrollBar = control | SBS_HORZ | WS_TABSTOP;

// Each item gives class, id, text, x, y, width, height and style. A group box comes first, then
// its firstRadio, then the other choices; moving an item across a firstRadio puts it into another
// group. Rows are 12 units apart, at 20, 32 and 44. The accidentals fill two columns, downward
// first: None and Two at x 120, Four and Seven at x 165.
constexpr DialogItemTemplate optionsItems[] = {
    {"Button", -1, "&Notes", 5, 5, 50, 55, groupBox},
    {"Button", optNotesTwo, "&Two", 10, 20, 44, 12, firstRadio},
    {"Button", optNotesThree, "Th&ree", 10, 32, 44, 12, radio},
    {"Button", optNotesFour, "&Four", 10, 44, 44, 12, radio},
    {"Button", -1, "&Voices", 60, 5, 50, 55, groupBox},
    {"Button", optVoicesOne, "&One", 65, 20, 44, 12, firstRadio},
    {"Button", optVoicesTwo, "&Two", 65, 32, 44, 12, radio},
    {"Button", optVoicesThree, "Th&ree", 65, 44, 44, 12, radio},
    {"Button", -1, "&Start", 115, 5, 58, 55, groupBox},
    {"Button", optStartMajor, "Tonic ma&jor", 120, 20, 52, 12, firstRadio},
    {"Button", optStartMinor, "Tonic mi&nor", 120, 32, 52, 12, radio},
    {"Button", optStartAny, "&Any note", 120, 44, 52, 12, radio},
    {"Button", -1, "&Clef", 178, 5, 42, 55, groupBox},
    {"Button", optClefTreble, "&Treble", 183, 20, 36, 12, firstRadio},
    {"Button", optClefAlto, "&Alto", 183, 32, 36, 12, radio},
    {"Button", optClefBass, "&Bass", 183, 44, 36, 12, radio},
    {"Button", -1, "&Intervals", 5, 70, 50, 45, groupBox},
    {"Button", optDiatonic, "&Diatonic", 10, 85, 44, 12, firstRadio},
    {"Button", optChromatic, "&Chromatic", 10, 97, 44, 12, radio},
    {"Button", -1, "&Position", 60, 70, 50, 45, groupBox},
    {"Button", optOpen, "&Open", 65, 85, 44, 12, firstRadio},
    {"Button", optClose, "&Close", 65, 97, 44, 12, radio},
    {"Button", -1, "&Accidentals", 115, 70, 105, 45, groupBox},
    {"Button", optAccidentalsNone, "&None", 120, 85, 44, 12, firstRadio},
    {"Button", optAccidentalsTwo, "&Two", 120, 97, 44, 12, radio},
    {"Button", optAccidentalsFour, "&Four", 165, 85, 44, 12, radio},
    {"Button", optAccidentalsSeven, "&Seven", 165, 97, 44, 12, radio},
    {"Button", IDOK, "OK", 40, 125, 50, 18, defaultButton},
    {"Button", IDCANCEL, "Cancel", 135, 125, 50, 18, groupButton},
};

// The eight tempi form one group, since only Largo has WS_GROUP. Each metronome mark is tied to
// its button by y alone: row n, counted from 0, lies at 16 + 12n, so Presto and "mm = 184" both
// stand at 16 + 84 = 100. The marks are mere labels, so editing one changes no more than the text
// shown.
constexpr DialogItemTemplate tempoItems[] = {
    {"Button", -1, "Tempi", 4, 4, 90, 112, groupBox},
    {"Button", tempoLargo, "&Largo", 8, 16, 45, 12, firstRadio},
    {"Button", tempoLento, "Le&nto", 8, 28, 45, 12, radio},
    {"Button", tempoAdagio, "&Adagio", 8, 40, 45, 12, radio},
    {"Button", tempoAndante, "An&dante", 8, 52, 45, 12, radio},
    {"Button", tempoModerato, "&Moderato", 8, 64, 45, 12, radio},
    {"Button", tempoAllegro, "All&egro", 8, 76, 45, 12, radio},
    {"Button", tempoVivace, "&Vivace", 8, 88, 45, 12, radio},
    {"Button", tempoPresto, "&Presto", 8, 100, 45, 12, radio},
    {"Static", -1, "mm = 46", 54, 16, 35, 12, leftText},
    {"Static", -1, "mm = 52", 54, 28, 35, 12, leftText},
    {"Static", -1, "mm = 58", 54, 40, 35, 12, leftText},
    {"Static", -1, "mm = 72", 54, 52, 35, 12, leftText},
    {"Static", -1, "mm = 92", 54, 64, 35, 12, leftText},
    {"Static", -1, "mm = 132", 54, 76, 35, 12, leftText},
    {"Static", -1, "mm = 160", 54, 88, 35, 12, leftText},
    {"Static", -1, "mm = 184", 54, 100, 35, 12, leftText},
    {"Button", IDOK, "OK", 10, 120, 35, 17, defaultButton},
    {"Button", IDCANCEL, "Cancel", 50, 120, 35, 17, groupButton},
};

// The voice rows run from voice 3 at the top to voice 1 at the bottom.
constexpr DialogItemTemplate midiItems[] = {
    {"Button", -1, "MIDI &Devices", 5, 5, 135, 28, groupBox},
    {"Button", mpu401DeviceId, "&Mpu401", 10, 18, 40, 10, firstRadio},
    {"Button", com1DeviceId, "Com&1", 60, 18, 30, 10, autoRadio},
    {"Button", com2DeviceId, "Com&2", 90, 18, 30, 10, autoRadio},
    {"Button", -1, "MIDI &Init Options", 175, 5, 100, 28, groupBox},
    {"Button", omniOnId, "Omni On", 180, 18, 40, 10, checkBox},
    {"Button", polyOnId, "Poly On", 230, 18, 40, 10, checkBox},
    {"Button", -1, "MIDI &Volume", 5, 35, 270, 60, groupBox},
    {"Static", voiceLabelFirst + 2, "Voice3", 10, 50, 25, 10, leftText},
    {"ScrollBar", volumeBarFirst + 2, nullptr, 40, 50, 140, 10, scrollBar},
    {"Static", volumeFieldFirst + 2, "0", 180, 50, 15, 10, rightText},
    {"Static", voiceLabelFirst + 1, "Voice2", 10, 65, 25, 10, leftText},
    {"ScrollBar", volumeBarFirst + 1, nullptr, 40, 65, 140, 10, scrollBar},
    {"Static", volumeFieldFirst + 1, "0", 180, 65, 15, 10, rightText},
    {"Static", voiceLabelFirst, "Voice1", 10, 80, 25, 10, leftText},
    {"ScrollBar", volumeBarFirst, nullptr, 40, 80, 140, 10, scrollBar},
    {"Static", volumeFieldFirst, "0", 180, 80, 15, 10, rightText},
    {"Static", -1, "Channel", 210, 50, 30, 10, leftText},
    {"Static", channelFieldFirst + 2, "0", 240, 50, 8, 10, rightText},
    {"ScrollBar", channelBarFirst + 2, nullptr, 250, 50, 20, 10, scrollBar},
    {"Static", -1, "Channel", 210, 65, 30, 10, leftText},
    {"Static", channelFieldFirst + 1, "0", 240, 65, 8, 10, rightText},
    {"ScrollBar", channelBarFirst + 1, nullptr, 250, 65, 20, 10, scrollBar},
    {"Static", -1, "Channel", 210, 80, 30, 10, leftText},
    {"Static", channelFieldFirst, "0", 240, 80, 8, 10, rightText},
    {"ScrollBar", channelBarFirst, nullptr, 250, 80, 20, 10, scrollBar},
    {"Button", resetMidiId, "&RESET MIDI", 115, 103, 50, 12, button},
    {"Button", -1, "&Chord Spread", 5, 120, 130, 40, groupBox},
    {"ScrollBar", spreadBarId, nullptr, 10, 135, 115, 10, scrollBar},
    {"Static", -1, "None", 10, 148, 20, 10, leftText},
    {"Static", -1, "Full", 105, 148, 20, 10, rightText},
    {"Button", -1, "&Test Chords", 145, 120, 130, 40, groupBox},
    {"Button", chordMajorId, "&Major", 153, 135, 35, 15, groupButton},
    {"Button", chordMinorId, "M&inor", 193, 135, 35, 15, groupButton},
    {"Button", chordSeventhId, "&Seventh", 233, 135, 35, 15, groupButton},
    {"Button", IDOK, "OK", 60, 170, 50, 15, defaultButton},
    {"Button", IDCANCEL, "Cancel", 170, 170, 50, 15, groupButton},
};

// For SS_ICON the text is the name of the icon, and the size 0 x 0 is left to the icon itself. The
// version line relies on joining adjacent string literals, so its macro must expand to a literal.
// Table order is not screen order here: the line at y 5 comes after the OK button.
constexpr DialogItemTemplate aboutItems[] = {
    {"Static", -1, "aurel", 5, 15, 0, 0, control | SS_ICON},
    {"Static", -1, "AURELOPHON", 30, 19, 84, 8, centredText},
    {"Static", -1, "Version " AURELOPHON_VERSION, 0, 39, 144, 8, centredText},
    {"Button", IDOK, "OK", 53, 60, 32, 14, control | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {"Static", -1, "By the AURELOPHON developers", 0, 5, 144, 8, centredText},
    {"Static", -1, "Qt 6, FluidSynth, SDL 2 and ALSA", 0, 85, 144, 8, centredText},
    {"Static", -1, "DejaVu fonts, FluidR3_GM sounds", 0, 95, 144, 8, centredText},
};

// Takes the length from the array's type, so aboutItems gives 7 at compile time. A plain pointer
// does not match the parameter and fails to compile instead of giving a wrong count.
template <typename T, int n> constexpr int countOf(const T (&)[n]) {
  return n;
}

} // namespace

// Each entry must pair an item array with the countOf of that same array. Dialog units follow the
// font, so changing "Helv" or the size 8 rescales every position and size in that dialog. Width
// and height, such as 225 and 150, are in these units too.
const DialogTemplate programDialogs[] = {
    {"OptionsBox", dialogStyle, "Select Test Options", "Helv", 8, 225, 150, optionsItems,
     countOf(optionsItems)},
    {"TempoBox", dialogStyle, "Choose Tempo", "Helv", 8, 100, 143, tempoItems, countOf(tempoItems)},
    {"MIDIBox", dialogStyle, "Select MIDI Options", "Helv", 8, 280, 195, midiItems,
     countOf(midiItems)},
    {"AboutBox", dialogStyle, "About", "Helv", 8, 144, 110, aboutItems, countOf(aboutItems)},
};
// Must stay below the table, whose length comes from its initialiser: 4 now, and one more with
// each entry added.
const int programDialogCount = countOf(programDialogs);
