#include "sound/midi_dialog.h"

#include "generation/dialog_services.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "sound/mpu401_port.h"
#include "sound/playback.h"
#include "sound/sound_settings.h"

#include <cstdio>

namespace {

constexpr int messageSize = 60;

// A device number doubles as the id of its radio button: this value and midiDevice are both passed
// to CheckRadioButton, so they must lie between mpu401DeviceId and lastDeviceId.
std::int16_t pendingDevice = 0;
std::int16_t savedVolume[maxVoices] = {};
std::int16_t savedChannel[maxVoices] = {};
std::int16_t savedSpread = 0;
std::int16_t savedPolyOn = 0;
std::int16_t savedOmniOn = 0;

// The note numbers of the three test chords: C major, C minor, C seventh.
const std::int8_t testChords[3][maxVoices] = {{36, 40, 43}, {36, 39, 43}, {36, 40, 46}};

void showAttention(HWND dialog, int textId) {
  char text[messageSize];
  char caption[messageSize];
  LoadString(programModule, static_cast<UINT>(textId), text, messageSize);
  LoadString(programModule, idsAttention, caption, messageSize);
  showMessageBox(dialog, text, caption, MB_OK | MB_ICONINFORMATION);
}

// Names a voice's scroll bar for a screen reader from the string textId.
void nameBar(HWND bar, int textId, int voice) {
  char format[messageSize];
  char name[messageSize];
  LoadString(programModule, static_cast<UINT>(textId), format, messageSize);
  std::snprintf(name, sizeof name, format, voice);
  SetWindowText(bar, name);
}

void openMidiOptions(HWND dialog) {
  centreOnOpening(dialog);
  pendingDevice = soundSettings.midiDevice;
  savedSpread = soundSettings.chordSpread;
  savedPolyOn = soundSettings.polyOn;
  savedOmniOn = soundSettings.omniOn;
  if (soundSettings.outputMode == outputSpeaker)
    EnableWindow(GetDlgItem(dialog, mpu401DeviceId), false);
  CheckRadioButton(dialog, mpu401DeviceId, lastDeviceId, soundSettings.midiDevice);
  CheckDlgButton(dialog, omniOnId, static_cast<UINT>(soundSettings.omniOn));
  CheckDlgButton(dialog, polyOnId, static_cast<UINT>(soundSettings.polyOn));
  for (int v = 0; v < maxVoices; ++v) {
    savedVolume[v] = soundSettings.voiceVolume[v];
    HWND bar = GetDlgItem(dialog, volumeBarFirst + v);
    nameBar(bar, idsVoiceVolume, v + 1);
    SetScrollRange(bar, SB_CTL, 0, 127, false);
    SetDlgItemInt(dialog, volumeFieldFirst + v, static_cast<UINT>(soundSettings.voiceVolume[v]),
                  false);
    SetScrollPos(bar, SB_CTL, soundSettings.voiceVolume[v], true);
  }
  for (int v = 0; v < maxVoices; ++v) {
    savedChannel[v] = soundSettings.voiceChannel[v];
    HWND bar = GetDlgItem(dialog, channelBarFirst + v);
    nameBar(bar, idsVoiceChannel, v + 1);
    SetScrollRange(bar, SB_CTL, 0, 15, false);
    SetDlgItemInt(dialog, channelFieldFirst + v,
                  static_cast<UINT>(soundSettings.voiceChannel[v] + 1), false);
    SetScrollPos(bar, SB_CTL, soundSettings.voiceChannel[v], true);
  }
  HWND spread = GetDlgItem(dialog, spreadBarId);
  char spreadName[messageSize];
  LoadString(programModule, idsChordSpread, spreadName, messageSize);
  SetWindowText(spread, spreadName);
  SetScrollRange(spread, SB_CTL, 0, 100, false);
  SetScrollPos(spread, SB_CTL, soundSettings.chordSpread, true);
}

// A scroll of one bar: the value moves at once in SoundSettings, and bar and field show it.
// The channel bars take the arrows only.
void scroll(HWND dialog, HWND bar, int code, std::int16_t thumb) {
  // The id of the bar picks the value, its maximum and its field, and the rest works through
  // these. volumeBarFirst + 2 leads to voiceVolume[2] and volumeFieldFirst + 2. The spread has no
  // field, so field stays 0, and a bar of no group is ignored.
  const int id = GetWindowWord(bar, GWW_ID);
  std::int16_t *value = nullptr;
  std::int16_t maximum = 0;
  int field = 0;
  bool channel = false;
  if (id >= volumeBarFirst && id < volumeBarFirst + maxVoices) {
    value = &soundSettings.voiceVolume[id - volumeBarFirst];
    maximum = 127;
    field = volumeFieldFirst + id - volumeBarFirst;
  } else if (id >= channelBarFirst && id < channelBarFirst + maxVoices) {
    value = &soundSettings.voiceChannel[id - channelBarFirst];
    maximum = 15;
    field = channelFieldFirst + id - channelBarFirst;
    channel = true;
  } else if (id == spreadBarId) {
    value = &soundSettings.chordSpread;
    maximum = 100;
  } else {
    return;
  }
  std::int16_t next = *value;
  switch (code) {
  case SB_PAGEUP:
    if (channel)
      return;
    // A page falls through to the line step, so it moves by 11, and the limit is applied once at
    // the end: 50 becomes 39, and 5 becomes -6 and then 0.
    next = static_cast<std::int16_t>(next - 10);
    [[fallthrough]];
  case SB_LINEUP:
    next = static_cast<std::int16_t>(next - 1);
    if (next < 0)
      next = 0;
    break;
  case SB_PAGEDOWN:
    if (channel)
      return;
    // Likewise 11 upwards: a volume of 120 becomes 131 and is held at 127.
    next = static_cast<std::int16_t>(next + 10);
    [[fallthrough]];
  case SB_LINEDOWN:
    next = static_cast<std::int16_t>(next + 1);
    if (next > maximum)
      next = maximum;
    break;
  case SB_THUMBPOSITION:
  case SB_THUMBTRACK:
    if (channel)
      return;
    // Not limited here; the position stays in bounds through the range given to the bar on
    // opening.
    next = thumb;
    break;
  default:
    // Other codes, such as the end of a scroll, change nothing.
    return;
  }
  *value = next;
  // A scroll bar does not keep a new position by itself; without this call the thumb would spring
  // back.
  SetScrollPos(bar, SB_CTL, next, true);
  if (field != 0)
    SetDlgItemInt(dialog, field, static_cast<UINT>(channel ? next + 1 : next), false);
}

void playTestChord(HWND dialog, int chord) {
  if (soundSettings.outputMode == outputSpeaker) {
    showAttention(dialog, idsMidiNotActive);
    return;
  }
  // playChord is given no number of voices, so the shared voiceCount is set to 3 for this chord
  // and put back afterwards, or the test would go on with three voices.
  const std::int16_t voices = testOptions.voiceCount;
  testOptions.voiceCount = 3;
  // The length is one beat in milliseconds: a tempo of 120 gives 500. The tempo must be at least
  // 2, since 60000 would not fit in 16 bits and 0 cannot divide.
  playChord(testChords[chord], static_cast<std::int16_t>(60000 / soundSettings.tempo));
  testOptions.voiceCount = voices;
}

// Leaves midiDevice alone, because the dialog's own choice reaches it only on OK.
void restoreSettings() {
  for (int v = 0; v < maxVoices; ++v) {
    soundSettings.voiceVolume[v] = savedVolume[v];
    soundSettings.voiceChannel[v] = savedChannel[v];
  }
  soundSettings.chordSpread = savedSpread;
  soundSettings.polyOn = savedPolyOn;
  soundSettings.omniOn = savedOmniOn;
}

bool midiCommand(HWND dialog, int id) {
  switch (id) {
  case IDOK:
    soundSettings.midiDevice = pendingDevice;
    // Choosing the MPU-401 also switches the output to MIDI; with another device the mode stays as
    // it was.
    if (soundSettings.midiDevice == midiDeviceMpu401)
      soundSettings.outputMode = outputMidi;
    EndDialog(dialog, 0);
    return true;
  case IDCANCEL:
    restoreSettings();
    EndDialog(dialog, 0);
    return true;
  case mpu401DeviceId:
    pendingDevice = mpu401DeviceId;
    CheckRadioButton(dialog, mpu401DeviceId, lastDeviceId, mpu401DeviceId);
    return false;
  case com1DeviceId:
  case com2DeviceId:
    showAttention(dialog, idsNotSupported);
    // The mark goes back to the pending device, so a refused port does not stay selected.
    CheckRadioButton(dialog, mpu401DeviceId, lastDeviceId, pendingDevice);
    return false;
  case resetMidiId:
    resetMidiWithMessages(dialog);
    return false;
  case chordMajorId:
  case chordMinorId:
  case chordSeventhId:
    // The three ids must be consecutive, since the difference is the row of testChords:
    // chordMinorId gives 1.
    playTestChord(dialog, id - chordMajorId);
    return false;
  case omniOnId:
    // The setting is flipped first and the box drawn from it, so the two cannot drift apart.
    soundSettings.omniOn = soundSettings.omniOn == 0 ? 1 : 0;
    CheckDlgButton(dialog, omniOnId, static_cast<UINT>(soundSettings.omniOn));
    return false;
  case polyOnId:
    soundSettings.polyOn = soundSettings.polyOn == 0 ? 1 : 0;
    CheckDlgButton(dialog, polyOnId, static_cast<UINT>(soundSettings.polyOn));
    return false;
  default:
    return false;
  }
}

} // namespace

bool MIDIDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG:
    openMidiOptions(dialog);
    return true;
  case WM_HSCROLL:
    // The scroll code is in the low half of wParam and the thumb position in the high half, with
    // the bar's handle in lParam. The position means something only for the two thumb codes.
    scroll(dialog, reinterpret_cast<HWND>(lParam), LOWORD(static_cast<LPARAM>(wParam)),
           static_cast<std::int16_t>(HIWORD(static_cast<LPARAM>(wParam))));
    return false;
  case WM_COMMAND:
    return midiCommand(dialog, static_cast<int>(wParam));
  default:
    return false;
  }
}
