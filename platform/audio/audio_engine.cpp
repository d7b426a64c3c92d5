#include "platform/audio/audio_engine.h"

#include "platform/audio/gm_synth.h"
#include "platform/audio/mixer.h"
#include "platform/audio/spsc_queue.h"
#include "platform/audio/timeline_map.h"
#include "platform/clock/steady_time.h"
#include "platform/midi/sequencer_out.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <string>
#include <thread>

namespace {

enum SynthState : int { synthAbsent, synthLoading, synthReady };

// Covers the callbacks' jitter on a loaded machine.
constexpr std::int64_t latencyMarginUs = 2000;
// Events within this long of each other belong to one playback, whose beats must keep their
// spacing: longer than the slowest beat.
constexpr std::int64_t playingUs = 2'000'000;

} // namespace

struct AudioEngine::Parts {
  Mixer mixer;
  SpscQueue<SoundEvent, 4096> queue;
  SequencerOut sequencer;
  std::unique_ptr<GmSynth> synth;
  std::atomic<GmSynth *> loadedSynth{nullptr};
  std::atomic<int> synthState{synthAbsent};
  std::thread loader;
  mutable std::mutex loadMutex;
  mutable std::condition_variable loadDone;

  SDL_AudioDeviceID device = 0;
  bool audioInitialised = false;
  bool queueing = false; // whether anyone renders what post() queues
  std::int64_t latency = 0;
  std::atomic<std::int64_t> rendered{0};
  std::atomic<std::int64_t> late{0};

  // The callback thread's own.
  std::unique_ptr<TimelineMap> map;
  std::int64_t lastEventUs = std::numeric_limits<std::int64_t>::min() / 2;
  std::atomic<std::int64_t> mapMoves{0};

  void loadSynth() {
    std::string error;
    auto loaded = loadDefaultSynth(audioSampleRate, error);
    std::lock_guard lock(loadMutex);
    synth = std::move(loaded);
    loadedSynth.store(synth.get(), std::memory_order_release);
    synthState.store(synth ? synthReady : synthAbsent);
    loadDone.notify_all();
  }

  std::int64_t frameOf(const SoundEvent &event) const { return map->frameOf(event.timeUs); }
};

namespace {

void deviceCallback(void *userdata, Uint8 *stream, int length) {
  auto *engine = static_cast<AudioEngine *>(userdata);
  const int frames = length / static_cast<int>(2 * sizeof(float));
  engine->renderPeriod(reinterpret_cast<float *>(stream), frames, steadyNowUs());
}

} // namespace

AudioEngine::AudioEngine() : parts(std::make_unique<Parts>()) {}

AudioEngine::~AudioEngine() {
  stop();
}

void AudioEngine::start(const AudioOptions &options) {
  Parts &p = *parts;
  p.latency = std::int64_t{options.periodFrames} * 1'000'000 / audioSampleRate + latencyMarginUs;
  if (options.openSequencer)
    p.sequencer.open();

  // SDL's audio brings up its event loop, whose handlers would turn SIGINT and SIGTERM into
  // quit events that nobody reads: the program could then not be stopped that way.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (options.openDevice && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    p.audioInitialised = true;
    SDL_AudioSpec wanted{};
    wanted.freq = audioSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(options.periodFrames);
    wanted.callback = deviceCallback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    p.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (p.device != 0) {
      p.latency = std::int64_t{obtained.samples} * 1'000'000 / audioSampleRate + latencyMarginUs;
    }
  }
  p.map = std::make_unique<TimelineMap>(audioSampleRate, p.latency);
  p.queueing = p.device != 0 || !options.openDevice;
  if (p.device != 0)
    SDL_PauseAudioDevice(p.device, 0);
  // Without a stream nobody would hear the synthesiser.
  if (options.loadSynth && (p.device != 0 || !options.openDevice) &&
      !soundFontCandidates().empty()) {
    p.synthState.store(synthLoading);
    p.loader = std::thread([&p] { p.loadSynth(); });
  }
}

void AudioEngine::stop() {
  Parts &p = *parts;
  p.queueing = false;
  if (p.device != 0) {
    SDL_CloseAudioDevice(p.device);
    p.device = 0;
  }
  if (p.audioInitialised) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    p.audioInitialised = false;
  }
  if (p.loader.joinable())
    p.loader.join();
  p.mixer.setSynth(nullptr);
  p.loadedSynth.store(nullptr);
  p.synth.reset();
  p.synthState.store(synthAbsent);
  p.sequencer.close();
}

void AudioEngine::post(const SoundEvent &event) {
  Parts &p = *parts;
  if (event.kind == SoundEvent::midiByte)
    p.sequencer.send(event.byte);
  if (p.queueing)
    p.queue.push(event);
}

bool AudioEngine::midiAvailable() const {
  return parts->synthState.load() != synthAbsent || parts->sequencer.isOpen();
}

bool AudioEngine::deviceOpen() const {
  return parts->device != 0;
}

bool AudioEngine::synthLoaded() const {
  return parts->synthState.load() == synthReady;
}

bool AudioEngine::waitForSynth() const {
  std::unique_lock lock(parts->loadMutex);
  parts->loadDone.wait(lock, [this] { return parts->synthState.load() != synthLoading; });
  return parts->synthState.load() == synthReady;
}

std::int64_t AudioEngine::latencyUs() const {
  return parts->latency;
}

std::int64_t AudioEngine::renderedFrames() const {
  return parts->rendered.load();
}

std::int64_t AudioEngine::lateEvents() const {
  return parts->late.load();
}

std::int64_t AudioEngine::mapMoves() const {
  return parts->mapMoves.load();
}

void AudioEngine::renderPeriod(float *stereo, int frames, std::int64_t nowUs) {
  Parts &p = *parts;
  if (!p.mixer.hasSynth())
    p.mixer.setSynth(p.loadedSynth.load(std::memory_order_acquire));

  const std::int64_t start = p.mixer.position();
  p.map->callback(start, nowUs, nowUs - p.lastEventUs < playingUs);

  // An event too late for its frame moves the map instead of being squeezed against the
  // next one: the rhythm survives a stall, only later.
  if (const SoundEvent *front = p.queue.front()) {
    const std::int64_t lateFrames = start - p.frameOf(*front);
    if (lateFrames > 0) {
      p.map->delay(lateFrames);
      p.late.fetch_add(1, std::memory_order_relaxed);
    }
  }
  struct PlayingQueue {
    Parts &p;
    std::int64_t nowUs;
    const SoundEvent *front() const { return p.queue.front(); }
    void pop() {
      p.queue.pop();
      p.lastEventUs = nowUs;
    }
  } queue{p, nowUs};
  renderBlock(p.mixer, stereo, frames, queue,
              [&p](const SoundEvent &event) { return p.frameOf(event); });
  p.rendered.store(p.mixer.position(), std::memory_order_relaxed);
  p.mapMoves.store(p.map->moves(), std::memory_order_relaxed);
}

namespace {
AudioEngine *programEngine = nullptr;
}

AudioEngine &startAudio(const AudioOptions &options) {
  if (!programEngine) {
    programEngine = new AudioEngine;
    programEngine->start(options);
  }
  return *programEngine;
}

void stopAudio() {
  delete programEngine;
  programEngine = nullptr;
}
