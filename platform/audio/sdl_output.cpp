#include "platform/audio/audio_output.h"
#include "platform/audio/sample_rate.h"
#include "platform/clock/steady_time.h"
#include "platform/loader/runtime_library.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace {

#define SDL_FUNCTIONS(F)                                                                           \
  F(SDL_SetHint)                                                                                   \
  F(SDL_InitSubSystem)                                                                             \
  F(SDL_QuitSubSystem)                                                                             \
  F(SDL_OpenAudioDevice)                                                                           \
  F(SDL_PauseAudioDevice)                                                                          \
  F(SDL_CloseAudioDevice)                                                                          \
  F(SDL_GetAudioDeviceStatus)                                                                      \
  F(SDL_GetError)                                                                                  \
  F(SDL_TLSCleanup)

// SDL, loaded when the output is first begun or opened; without it there is no device to
// be had, as on a machine without sound.
struct SdlFunctions {
  SDL_FUNCTIONS(RUNTIME_FUNCTION_MEMBER)
};
bool findSdl(SdlFunctions &table, void *library, std::string &error) {
  SDL_FUNCTIONS(RUNTIME_FUNCTION_FIND)
  return true;
}
RuntimeLibrary<SdlFunctions> sdlLibrary(AURELOPHON_SDL_SONAME, findSdl);
const SdlFunctions &sdl = sdlLibrary.functions;

class SdlOutput final : public AudioOutput {
public:
  void begin() override { initialise(); }

  int open(int periodFrames, Render r, void *u) override {
    render = r;
    user = u;
    why.clear();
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
    {
      const std::lock_guard lock(libraryLoading());
      device = sdl.SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    }
    if (device == 0) {
      why = std::string("SDL: ") + sdl.SDL_GetError();
      quit();
      return 0;
    }
    return obtained.samples;
  }

  void play() override { sdl.SDL_PauseAudioDevice(device, 0); }

  // Also stops the subsystem: while closed the program then keeps no connection to a sound
  // server, and the next open finds whatever is there by then (a restarted server, say),
  // where the driver chosen before might never open again.
  void close() override {
    {
      const std::lock_guard lock(libraryLoading());
      sdl.SDL_CloseAudioDevice(device);
    }
    device = 0;
    quit();
  }

  bool lost() override {
    return device != 0 && sdl.SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED;
  }
  std::string failure() const override { return why; }

private:
  bool initialise() {
    if (!sdlLibrary.load(why))
      return false;
    // SDL's audio brings up its event loop, whose handlers would turn SIGINT and SIGTERM
    // into quit events that nobody reads: the program could then not be stopped that way.
    sdl.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!initialised) {
      const std::lock_guard lock(libraryLoading());
      initialised = sdl.SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
      if (!initialised)
        why = std::string("SDL: ") + sdl.SDL_GetError();
    }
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
    if (initialised) {
      const std::lock_guard lock(libraryLoading());
      sdl.SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    initialised = false;
    if (sdl.SDL_TLSCleanup != nullptr)
      sdl.SDL_TLSCleanup();
  }
  SDL_AudioDeviceID device = 0;
  bool initialised = false;
  std::string why; // see failure(); taken before quit() frees SDL's own text
  Render render = nullptr;
  void *user = nullptr;
};

} // namespace

AudioOutput &sdlAudioOutput() {
  static SdlOutput output;
  return output;
}
