#include "platform/audio/audio_output.h"
#include "platform/audio/sample_rate.h"
#include "platform/clock/steady_time.h"

#include <SDL.h>

#include <algorithm>

namespace {

class SdlOutput final : public AudioOutput {
public:
  void begin() override { initialise(); }

  int open(int periodFrames, Render r, void *u) override {
    render = r;
    user = u;
    if (!initialise()) {
      quit();
      return 0;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = audioSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(std::max(periodFrames, sdlPeriodFrames));
    wanted.callback = callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
      quit();
      return 0;
    }
    return obtained.samples;
  }

  void play() override { SDL_PauseAudioDevice(device, 0); }

  // Also stops the subsystem: while closed the program then keeps no connection to a sound
  // server, and the next open finds whatever is there by then (a restarted server, say),
  // where the driver chosen before might never open again.
  void close() override {
    SDL_CloseAudioDevice(device);
    device = 0;
    quit();
  }

  bool lost() override {
    return device != 0 && SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED;
  }

private:
  bool initialise() {
    // SDL's audio brings up its event loop, whose handlers would turn SIGINT and SIGTERM
    // into quit events that nobody reads: the program could then not be stopped that way.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!initialised)
      initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return initialised;
  }
  static void callback(void *self, Uint8 *stream, int length) {
    auto *output = static_cast<SdlOutput *>(self);
    output->render(output->user, reinterpret_cast<float *>(stream),
                   length / static_cast<int>(2 * sizeof(float)), steadyNowUs());
  }
  // Also frees what SDL keeps for the calling thread (its error text), which it would not
  // free when the engine's device thread ends.
  void quit() {
    if (initialised)
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initialised = false;
    SDL_TLSCleanup();
  }
  SDL_AudioDeviceID device = 0;
  bool initialised = false;
  Render render = nullptr;
  void *user = nullptr;
};

} // namespace

AudioOutput &sdlAudioOutput() {
  static SdlOutput output;
  return output;
}
