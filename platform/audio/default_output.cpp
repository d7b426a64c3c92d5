#include "platform/audio/audio_output.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// Whether SDL's audio start may have to start a process: libdbus starts a session bus when
// none is named (DBUS_SESSION_BUS_ADDRESS unset, or an "autolaunch:" address), and SDL's
// pulseaudio driver lets libpulse start a sound server that is not running.
bool sdlStartMayFork(const char *driver) {
  const char *bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return bus == nullptr || std::strstr(bus, "autolaunch:") != nullptr ||
         strcasestr(driver, "pulse") != nullptr; // SDL takes the name in any case
}

class DefaultOutput final : public AudioOutput {
public:
  // SDL's audio, once chosen, starts here, before the engine's threads, when its start may
  // fork: a fork while another thread allocates, or beside Qt's bus thread, could hang the
  // program. Otherwise it starts at the first open, on the engine's device thread, after the
  // window's first frame, as the server's output does: the window need not wait for it.
  void begin() override {
    const char *driver = std::getenv("SDL_AUDIODRIVER");
    sdlOnly = driver != nullptr;
    if (sdlOnly && sdlStartMayFork(driver))
      sdlAudioOutput().begin();
  }

  int open(int periodFrames, Render render, void *user) override {
    for (AudioOutput *candidate : {&pulseAudioOutput(), &sdlAudioOutput()}) {
      if (sdlOnly && candidate != &sdlAudioOutput())
        continue;
      if (const int got = candidate->open(periodFrames, render, user)) {
        current = candidate;
        return got;
      }
    }
    return 0;
  }

  void play() override { current->play(); }
  void close() override {
    current->close();
    current = nullptr;
  }
  bool lost() override { return current && current->lost(); }
  // What each output tried said, the server's first.
  std::string failure() const override {
    std::string why;
    for (AudioOutput *candidate : {&pulseAudioOutput(), &sdlAudioOutput()}) {
      if (sdlOnly && candidate != &sdlAudioOutput())
        continue;
      const std::string said = candidate->failure();
      if (!said.empty())
        why += (why.empty() ? "" : "; ") + said;
    }
    return why;
  }

private:
  bool sdlOnly = false;
  AudioOutput *current = nullptr;
};

} // namespace

AudioOutput &defaultAudioOutput() {
  static DefaultOutput output;
  return output;
}
