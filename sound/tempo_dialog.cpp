/*
 * Keeps the clicked tempo button in a file-wide pending id while the dialog is open and copies it,
 * with its metronome mark, into soundSettings only on OK, so Cancel leaves the settings as they
 * were.
 */
#include "sound/tempo_dialog.h"

#include "generation/dialog_services.h"
#include "resources/resource_ids.h"
#include "sound/sound_settings.h"

namespace {

// The metronome mark of each tempo button, Largo to Presto.
const std::int16_t tempoMarks[] = {46, 52, 58, 72, 92, 132, 160, 184};

std::int16_t pendingTempoId = 0;

} // namespace

bool TEMPODLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    centreOnOpening(dialog);
    pendingTempoId = soundSettings.tempoRadioId;
    CheckRadioButton(dialog, tempoLargo, tempoPresto, pendingTempoId);
    return true;
  }
  if (message != WM_COMMAND)
    return false;
  const int id = static_cast<int>(wParam);
  if (id >= tempoLargo && id <= tempoPresto) {
    pendingTempoId = static_cast<std::int16_t>(id);
    CheckRadioButton(dialog, tempoLargo, tempoPresto, pendingTempoId);
    return true;
  }
  if (id == IDOK) {
    soundSettings.tempoRadioId = pendingTempoId;
    // The button ids must run consecutively from tempoLargo in the table's order: tempoLargo + 3
    // stores 72.
    soundSettings.tempo = tempoMarks[pendingTempoId - tempoLargo];
    EndDialog(dialog, 0);
    return true;
  }
  if (id == IDCANCEL) {
    EndDialog(dialog, 0);
    return true;
  }
  return false;
}
