#include "platform/audio/gm_synth.h"

#include "platform/loader/runtime_library.h"

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

namespace {

#define FLUIDSYNTH_FUNCTIONS(F)                                                                    \
  F(fluid_set_log_function)                                                                        \
  F(fluid_is_soundfont)                                                                            \
  F(new_fluid_settings)                                                                            \
  F(delete_fluid_settings)                                                                         \
  F(fluid_settings_setnum)                                                                         \
  F(fluid_settings_setint)                                                                         \
  F(new_fluid_synth)                                                                               \
  F(delete_fluid_synth)                                                                            \
  F(fluid_synth_sfload)                                                                            \
  F(fluid_synth_noteon)                                                                            \
  F(fluid_synth_noteoff)                                                                           \
  F(fluid_synth_key_pressure)                                                                      \
  F(fluid_synth_cc)                                                                                \
  F(fluid_synth_program_change)                                                                    \
  F(fluid_synth_channel_pressure)                                                                  \
  F(fluid_synth_pitch_bend)                                                                        \
  F(fluid_synth_all_sounds_off)                                                                    \
  F(fluid_synth_set_channel_type)                                                                  \
  F(fluid_synth_bank_select)                                                                       \
  F(fluid_synth_get_program)                                                                       \
  F(fluid_synth_reverb_on)                                                                         \
  F(fluid_synth_chorus_on)                                                                         \
  F(fluid_synth_write_float)

// FluidSynth, loaded by the first thread that loads a SoundFont (the engine's loader).
struct FluidSynthFunctions {
  FLUIDSYNTH_FUNCTIONS(RUNTIME_FUNCTION_MEMBER)
};
bool findFluidSynth(FluidSynthFunctions &table, void *library, std::string &error) {
  FLUIDSYNTH_FUNCTIONS(RUNTIME_FUNCTION_FIND)
  return true;
}
RuntimeLibrary<FluidSynthFunctions> fluidSynthLibrary(AURELOPHON_FLUIDSYNTH_SONAME, findFluidSynth);
const FluidSynthFunctions &fluid = fluidSynthLibrary.functions;

// Chosen by measurement (load time, resident memory, sound): FluidR3_GM, with its samples
// read as presets are selected, loads in 20-45 ms to 21 MB with the piano's alone (33 MB
// with the drum kit as well; whole: 170-600 ms, 160 MB),
// TimGM6mb in 15-30 ms to 13 MB; FluidR3's far larger samples sound the better, and its
// piano is in tune within 3 cents.
const char *const preferredFonts[] = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};
const char *const fontFolders[] = {"/usr/share/sounds/sf2", "/usr/share/soundfonts"};

// FluidSynth reports to stderr by default; the program keeps the last error for its own
// message instead.
std::mutex logMutex;
std::string lastFluidError;

void keepError(int, const char *message, void *) {
  std::lock_guard lock(logMutex);
  lastFluidError = message ? message : "";
}
void ignoreMessage(int, const char *, void *) {}

void quietenFluidSynth() {
  static std::once_flag once;
  std::call_once(once, [] {
    fluid.fluid_set_log_function(FLUID_PANIC, keepError, nullptr);
    fluid.fluid_set_log_function(FLUID_ERR, keepError, nullptr);
    fluid.fluid_set_log_function(FLUID_WARN, ignoreMessage, nullptr);
    fluid.fluid_set_log_function(FLUID_INFO, ignoreMessage, nullptr);
    fluid.fluid_set_log_function(FLUID_DBG, ignoreMessage, nullptr);
  });
}

// GLib's message handler, as libglib declares it.
using GLibLogHandler = void (*)(const char *domain, int level, const char *message, void *data);
using GLibSetDefaultHandler = GLibLogHandler (*)(GLibLogHandler handler, void *data);

GLibLogHandler glibDefaultHandler = nullptr;
thread_local bool loadingSoundFont = false;

// libinstpatch, which FluidSynth tries on a file that its own loader refuses, writes GLib
// criticals to stderr about a body it cannot read: the program's own line says what went
// wrong. GLib's messages from elsewhere, and from other threads, go on as before.
void dropWhileLoading(const char *domain, int level, const char *message, void *data) {
  if (!loadingSoundFont && glibDefaultHandler != nullptr)
    glibDefaultHandler(domain, level, message, data);
}

void quietenGLibWhileLoading() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::string ignored;
    void *glib = openRuntimeLibrary("libglib-2.0.so.0", ignored);
    if (glib == nullptr)
      return;
    if (auto setHandler = reinterpret_cast<GLibSetDefaultHandler>(
            findRuntimeFunction(glib, "g_log_set_default_handler", ignored)))
      glibDefaultHandler = setHandler(dropWhileLoading, nullptr);
  });
}

// The text with its control characters shown as '?': a file's name from the environment or
// a folder must not send escape sequences to the terminal.
std::string printable(std::string text) {
  for (char &c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      c = '?';
  return text;
}

bool isRegularFile(const std::string &path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Whether the file holds the whole of its RIFF form: a SoundFont cut short fails to load in
// FluidSynth's own loader, and its fallback loaders then print to stderr.
bool isWholeRiff(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  unsigned char header[12] = {};
  if (!file.read(reinterpret_cast<char *>(header), sizeof header))
    return false;
  const std::uint64_t riffSize =
      header[4] | header[5] << 8 | header[6] << 16 | std::uint64_t{header[7]} << 24;
  std::error_code ec;
  const std::uint64_t fileSize = std::filesystem::file_size(path, ec);
  return !ec && 8 + riffSize <= fileSize;
}

constexpr int percussionChannel = GmSynth::percussionChannel;
constexpr int percussionBank = 128;

// Whether a middle C on the first channel's preset sounds: a SoundFont whose sample headers
// point past its sample data loads without a word and stays silent. The note is played with
// the reverberation and the chorus off and ended at once, so that nothing of it sounds on in
// the synthesiser that goes on to play the program's notes; one more block lets FluidSynth
// free the ended voice, which would otherwise colour the attack of the next note on its key.
bool soundsATestNote(fluid_synth_t *synth) {
  constexpr int blockFrames = 64;
  constexpr int blocks = 100; // 100 ms at 64 kHz
  constexpr int allGroups = -1;
  float stereo[2 * blockFrames];
  fluid.fluid_synth_reverb_on(synth, allGroups, 0);
  fluid.fluid_synth_chorus_on(synth, allGroups, 0);
  fluid.fluid_synth_noteon(synth, 0, 60, 100);
  float peak = 0.0f;
  for (int b = 0; b < blocks; ++b) {
    fluid.fluid_synth_write_float(synth, blockFrames, stereo, 0, 2, stereo, 1, 2);
    for (float x : stereo)
      peak = std::fmax(peak, std::fabs(x));
  }
  fluid.fluid_synth_all_sounds_off(synth, 0);
  fluid.fluid_synth_write_float(synth, blockFrames, stereo, 0, 2, stereo, 1, 2);
  fluid.fluid_synth_reverb_on(synth, allGroups, 1);
  fluid.fluid_synth_chorus_on(synth, allGroups, 1);
  return peak > 1e-3f;
}

void addOnce(std::vector<std::string> &list, const std::string &path) {
  if (std::find(list.begin(), list.end(), path) == list.end())
    list.push_back(path);
}

} // namespace

struct GmSynth::Parts {
  fluid_settings_t *settings = nullptr;
  fluid_synth_t *synth = nullptr;
  std::mutex percussionMutex;
  std::atomic<bool> percussionLoaded{false};
  ~Parts() {
    if (synth)
      fluid.delete_fluid_synth(synth);
    if (settings)
      fluid.delete_fluid_settings(settings);
  }
};

std::unique_ptr<GmSynth::Parts> GmSynth::startFluidSynth(const std::string &soundFontPath,
                                                         int sampleRate, std::string &error) {
  auto parts = std::make_unique<Parts>();
  {
    // FluidSynth's settings list SDL's audio devices when SDL's audio is started.
    const std::lock_guard lock(libraryLoading());
    parts->settings = fluid.new_fluid_settings();
  }
  if (!parts->settings) {
    error = "FluidSynth settings could not be created";
    return nullptr;
  }
  fluid.fluid_settings_setnum(parts->settings, "synth.sample-rate", sampleRate);
  fluid.fluid_settings_setnum(parts->settings, "synth.gain", gain);
  // The audio thread plays the synthesiser while the loader thread may select the
  // percussion kit (loadPercussion); FluidSynth's lock keeps the two calls apart, and its
  // rendering takes no lock.
  fluid.fluid_settings_setint(parts->settings, "synth.threadsafe-api", 1);
  // Reads the samples of a preset only when a channel selects it; playback sends no program
  // change, so the piano's are all that the program's notes need.
  fluid.fluid_settings_setint(parts->settings, "synth.dynamic-sample-loading", 1);
  parts->synth = fluid.new_fluid_synth(parts->settings);
  if (!parts->synth) {
    error = "FluidSynth could not be started";
    return nullptr;
  }
  // The percussion channel starts on the piano, whose samples are read anyway, and takes its
  // drum kit (11 MB of FluidR3's samples) only when it is first used.
  fluid.fluid_synth_set_channel_type(parts->synth, percussionChannel, CHANNEL_TYPE_MELODIC);
  fluid.fluid_synth_bank_select(parts->synth, percussionChannel, 0);
  {
    // Only what this load logs may explain its failure, not an error of an earlier one.
    std::lock_guard lock(logMutex);
    lastFluidError.clear();
  }
  loadingSoundFont = true;
  const int loaded = fluid.fluid_synth_sfload(parts->synth, soundFontPath.c_str(), 1);
  loadingSoundFont = false;
  if (loaded == FLUID_FAILED) {
    std::lock_guard lock(logMutex);
    error = "cannot load SoundFont " + soundFontPath +
            (lastFluidError.empty() ? std::string() : ": " + lastFluidError);
    return nullptr;
  }
  return parts;
}

std::unique_ptr<GmSynth> GmSynth::load(const std::string &soundFontPath, int sampleRate,
                                       std::string &error) {
  if (!fluidSynthLibrary.load(error))
    return nullptr;
  quietenFluidSynth();
  quietenGLibWhileLoading();
  if (!isRegularFile(soundFontPath)) {
    error = "no SoundFont file at " + soundFontPath;
    return nullptr;
  }
  // Checked first: FluidSynth's loader for other formats prints to stderr on a bad file.
  if (!fluid.fluid_is_soundfont(soundFontPath.c_str())) {
    error = soundFontPath + " is not a SoundFont";
    return nullptr;
  }
  if (!isWholeRiff(soundFontPath)) {
    error = soundFontPath + " is cut short";
    return nullptr;
  }
  auto parts = startFluidSynth(soundFontPath, sampleRate, error);
  if (!parts)
    return nullptr;
  if (!soundsATestNote(parts->synth)) {
    error = soundFontPath + " does not sound a test note";
    return nullptr;
  }
  std::unique_ptr<GmSynth> synth(new GmSynth);
  synth->parts = std::move(parts);
  return synth;
}

GmSynth::~GmSynth() = default;

bool GmSynth::percussionLoaded() const {
  return parts->percussionLoaded.load(std::memory_order_acquire);
}

void GmSynth::loadPercussion() {
  std::lock_guard lock(parts->percussionMutex);
  if (percussionLoaded())
    return;
  fluid_synth_t *synth = parts->synth;
  int font = 0;
  int bank = 0;
  int program = 0;
  fluid.fluid_synth_get_program(synth, percussionChannel, &font, &bank, &program);
  fluid.fluid_synth_set_channel_type(synth, percussionChannel, CHANNEL_TYPE_DRUM);
  fluid.fluid_synth_bank_select(synth, percussionChannel, percussionBank);
  fluid.fluid_synth_program_change(synth, percussionChannel, program);
  parts->percussionLoaded.store(true, std::memory_order_release);
}

void GmSynth::send(const MidiMessage &message) {
  fluid_synth_t *synth = parts->synth;
  const int channel = message.status & 0x0F;
  if (channel == percussionChannel && !percussionLoaded())
    loadPercussion();
  switch (message.status & 0xF0) {
  case 0x80:
    fluid.fluid_synth_noteoff(synth, channel, message.data1);
    break;
  case 0x90:
    // Velocity 0 is a note-off; FluidSynth treats it so itself.
    fluid.fluid_synth_noteon(synth, channel, message.data1, message.data2);
    break;
  case 0xA0:
    fluid.fluid_synth_key_pressure(synth, channel, message.data1, message.data2);
    break;
  case 0xB0:
    fluid.fluid_synth_cc(synth, channel, message.data1, message.data2);
    break;
  case 0xC0:
    fluid.fluid_synth_program_change(synth, channel, message.data1);
    break;
  case 0xD0:
    fluid.fluid_synth_channel_pressure(synth, channel, message.data1);
    break;
  case 0xE0:
    fluid.fluid_synth_pitch_bend(synth, channel, message.data1 | (message.data2 << 7));
    break;
  default:
    break;
  }
}

void GmSynth::allSoundsOff() {
  fluid.fluid_synth_all_sounds_off(parts->synth, -1);
}

void GmSynth::render(float *stereo, int frames) {
  fluid.fluid_synth_write_float(parts->synth, frames, stereo, 0, 2, stereo, 1, 2);
}

std::vector<std::string> soundFontCandidates() {
  std::vector<std::string> list;
  if (const char *chosen = std::getenv("AURELOPHON_SOUNDFONT"); chosen && *chosen)
    addOnce(list, chosen);
  for (const char *path : preferredFonts)
    if (isRegularFile(path))
      addOnce(list, path);
  for (const char *folder : fontFolders) {
    std::error_code ec;
    std::vector<std::string> found;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
      const auto extension = it->path().extension();
      if ((extension == ".sf2" || extension == ".sf3") && isRegularFile(it->path().string()))
        found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());
    for (const auto &path : found)
      addOnce(list, path);
  }
  return list;
}

std::unique_ptr<GmSynth> loadDefaultSynth(int sampleRate, std::string &error) {
  const auto candidates = soundFontCandidates();
  if (candidates.empty()) {
    error = "no SoundFont found";
    return nullptr;
  }
  if (!fluidSynthLibrary.load(error)) {
    std::fprintf(stderr, "aurelophon: %s; the built-in synthesiser is off\n", error.c_str());
    return nullptr;
  }
  const char *chosen = std::getenv("AURELOPHON_SOUNDFONT");
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (auto synth = GmSynth::load(candidates[i], sampleRate, error))
      return synth;
    // A broken SoundFont or a mistyped override should be noticed, not silently replaced.
    std::fprintf(stderr, "aurelophon: %s%s%s\n",
                 chosen && candidates[i] == chosen ? "AURELOPHON_SOUNDFONT: " : "",
                 printable(error).c_str(),
                 i + 1 < candidates.size() ? "; using the next SoundFont" : "");
  }
  return nullptr;
}
