#include "platform/audio/audio_output.h"

#include <cstdlib>
#include <initializer_list>

namespace {

class DefaultOutput final : public AudioOutput {
public:
  // SDL's audio, once chosen, starts here, before the engine's threads: its first start
  // connects to the session bus and its pulseaudio driver may start a sound server, and
  // either may fork; a fork while another thread of the engine allocates, or beside Qt's bus
  // thread, could hang the program. Nothing of libpulse needs this thread: the server's
  // output neither forks nor uses the bus.
  void begin() override {
    sdlOnly = std::getenv("SDL_AUDIODRIVER") != nullptr;
    if (sdlOnly)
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
