/*
 * Runs the Options dialog on pending copies of the choices. Opening copies the choice ids from
 * testOptions and checks the matching buttons; a click changes just its group's pending id; OK
 * writes the ids back together with the values derived from them, while Cancel leaves testOptions
 * as it was. The derived values come from the distance between an id and its group's first id, so
 * the ids of a group must be consecutive and in order of value.
 */
#include "generation/options_dialog.h"

#include "generation/data_model.h"
#include "generation/dialog_services.h"
#include "resources/resource_ids.h"

namespace {

// The choice made in each group while the dialog is open.
std::int16_t pendingNotes = 0;
std::int16_t pendingVoices = 0;
std::int16_t pendingStart = 0;
std::int16_t pendingClef = 0;
std::int16_t pendingIntervals = 0;
std::int16_t pendingAccidentals = 0;
std::int16_t pendingPosition = 0;

// A group of radio buttons: its id range and its pending choice, in the order of checking.
struct ChoiceGroup {
  // Both ends are inclusive, and the ranges must not overlap, since a click updates each group
  // whose range holds the id.
  int first;
  int last;
  std::int16_t *pending;
};

const ChoiceGroup groups[] = {
    {optNotesTwo, optNotesFour, &pendingNotes},
    {optVoicesOne, optVoicesThree, &pendingVoices},
    {optStartMajor, optStartAny, &pendingStart},
    {optClefTreble, optClefBass, &pendingClef},
    {optDiatonic, optChromatic, &pendingIntervals},
    {optAccidentalsNone, optAccidentalsSeven, &pendingAccidentals},
    {optOpen, optClose, &pendingPosition},
};

// The most sharps or flats that each Accidentals button allows.
const std::int16_t accidentalRanges[] = {0, 2, 4, 7};

void openOptions(HWND dialog) {
  centreOnOpening(dialog);
  // The pending ids must be set before the loop below, which reads them through the pointers in
  // groups; the copying also discards what a cancelled dialog left behind.
  pendingNotes = testOptions.notesChoiceId;
  pendingVoices = testOptions.voicesChoiceId;
  pendingStart = testOptions.startChoiceId;
  pendingClef = testOptions.clefChoiceId;
  pendingIntervals = testOptions.intervalsChoiceId;
  pendingAccidentals = testOptions.accidentalsChoiceId;
  pendingPosition = testOptions.positionChoiceId;
  for (const ChoiceGroup &group : groups)
    CheckRadioButton(dialog, group.first, group.last, *group.pending);
  SetFocus(GetDlgItem(dialog, testOptions.notesChoiceId));
}

void storeOptions() {
  testOptions.notesChoiceId = pendingNotes;
  // The first button stands for two notes: with pendingNotes at optNotesTwo + 1 the count is 1 + 2
  // = 3.
  testOptions.noteCount = static_cast<std::int16_t>(pendingNotes - optNotesTwo + 2);
  testOptions.voicesChoiceId = pendingVoices;
  testOptions.voiceCount = static_cast<std::int16_t>(pendingVoices - optVoicesOne + 1);
  testOptions.clefChoiceId = pendingClef;
  testOptions.clef = static_cast<std::int16_t>(pendingClef - optClefTreble);
  testOptions.startChoiceId = pendingStart;
  testOptions.startMode = static_cast<StartMode>(pendingStart - optStartMajor);
  testOptions.intervalsChoiceId = pendingIntervals;
  testOptions.chromatic = static_cast<std::int16_t>(pendingIntervals - optDiatonic);
  testOptions.positionChoiceId = pendingPosition;
  testOptions.closePosition = static_cast<std::int16_t>(pendingPosition - optOpen);
  testOptions.accidentalsChoiceId = pendingAccidentals;
  // The offset indexes a table of four entries, so it must stay within 0..3; offset 2 allows 4
  // sharps or flats.
  testOptions.accidentalRange = accidentalRanges[pendingAccidentals - optAccidentalsNone];
}

bool optionsCommand(HWND dialog, WPARAM id) {
  if (id == IDOK) {
    storeOptions();
    EndDialog(dialog, true);
    return true;
  }
  if (id == IDCANCEL) {
    EndDialog(dialog, false);
    return true;
  }
  for (const ChoiceGroup &group : groups)
    if (static_cast<int>(id) >= group.first && static_cast<int>(id) <= group.last) {
      *group.pending = static_cast<std::int16_t>(id);
      CheckRadioButton(dialog, group.first, group.last, static_cast<int>(id));
    }
  return false;
}

} // namespace

bool OPTIONSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
  case WM_INITDIALOG:
    openOptions(dialog);
    return true;
  case WM_COMMAND:
    return optionsCommand(dialog, wParam);
  default:
    return false;
  }
}
