// AURELOPHON: wires the real platform parts together and starts the program.
#include "platform/audio/audio_engine.h"
#include "platform/clock/real_clock.h"
#include "platform/ports/program_devices.h"
#include "platform/window/window.h"
#include "shell/start_up.h"
#include "sound/message_box.h"

int main(int argc, char **argv) {
  startWindowSystem(argc, argv);
  static RealClock clock;
  clock.serveWhileWaiting = serveWindowSystemUntil;
  programClock = &clock;
  showMessageBox = MessageBox;
  // Returns at once: the audio device opens and the SoundFont loads beside the window, and
  // events of a playback that comes first wait in the engine's queue. No audio device,
  // SoundFont or sequencer is no error: the program then runs silently, and without MIDI
  // out the probe at start-up chooses the speaker.
  AudioEngine &audio = startAudio();
  int exitCode = 0;
  {
    ProgramDevices devices(clock, audio);
    exitCode = WinMain(programInstance(), nullptr, "", SW_SHOWNORMAL);
  }
  stopAudio();
  stopWindowSystem();
  return exitCode;
}
