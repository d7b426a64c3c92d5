// AURELOPHON: wires the real platform parts together and starts the program.
#include "app/launch.h"
#include "platform/audio/audio_engine.h"
#include "platform/clock/real_clock.h"
#include "platform/ports/program_devices.h"
#include "platform/window/window.h"
#include "resources/program_resources.h"
#include "shell/start_up.h"

int main(int argc, char **argv) {
  if (const std::optional<int> answered = answerCommandLine(argc, argv))
    return *answered;
  chooseDisplayPlatform();
  // The window system gets the program's name alone: the command line is the program's.
  static char name[] = "aurelophon";
  static char *windowSystemArgv[] = {name, nullptr};
  int windowSystemArgc = 1;
  startWindowSystem(windowSystemArgc, windowSystemArgv);
  static RealClock clock;
  clock.serveWhileWaiting = serveWindowSystemUntil;
  programClock = &clock;
  // Returns at once, and begins nothing until the window's first frame is out: the audio
  // device, the sequencer port and the SoundFont (the largest read of the start) then open
  // on the engine's threads, within the quarter second before the first playback; events
  // that come sooner wait in the engine's queue. No audio device, SoundFont or sequencer is
  // no error: the program then runs silently, and without MIDI out the probe at start-up
  // chooses the speaker.
  static AudioEngine &audio = startAudio({.holdStart = true});
  whenFirstShown([] { audio.releaseStart(); });
  int exitCode = 0;
  {
    ProgramDevices devices(clock, audio);
    exitCode = WinMain(openModule(&programResources), nullptr, "", SW_SHOWNORMAL);
  }
  stopAudio();
  stopWindowSystem();
  return exitCode;
}
