#include "platform/audio/audio_engine.h"

#include "platform/audio/audio_output.h"
#include "platform/audio/gm_synth.h"
#include "platform/audio/mixer.h"
#include "platform/audio/spsc_queue.h"
#include "platform/audio/timeline_map.h"
#include "platform/clock/steady_time.h"
#include "platform/midi/sequencer_out.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <limits>
#include <mutex>
#include <string>
#include <thread>

namespace {

enum SynthState : int { synthAbsent, synthLoading, synthReady };

// The stream's state, shared by the device's callback and whoever looks after the stream.
// Only a running stream takes events from the queue; an idle one takes them up again (and
// is running) unless it is already being closed.
enum StreamState : int { streamClosed, streamRunning, streamIdle, streamClosing };

// Covers the callbacks' jitter on a loaded machine.
constexpr std::int64_t latencyMarginUs = 2000;
// Events within this long of each other belong to one playback, whose beats must keep their
// spacing: longer than the slowest beat.
constexpr std::int64_t playingUs = 2'000'000;
// Below this a block counts as silent (-100 dBFS): the synthesiser's tails end far below
// hearing, and the stream may close over them.
constexpr float silentLevel = 1e-5f;
// How often the device thread looks at an open stream, and how soon after a failed open
// it tries again when events come.
constexpr auto servicePeriod = std::chrono::milliseconds(250);
constexpr std::int64_t retryAfterUs = 1'000'000;
// A held start goes on after this at the latest, whoever forgot to release it.
constexpr auto startHoldLimit = std::chrono::seconds(2);

std::int64_t latencyFor(int periodFrames) {
  return std::int64_t{periodFrames} * 1'000'000 / audioSampleRate + latencyMarginUs;
}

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

  AudioOutput *output = nullptr;
  int periodFrames = 0;
  bool queueing = false; // whether anyone takes what post() queues
  std::atomic<int> stream{streamClosed};
  std::atomic<std::int64_t> latency{0};
  std::atomic<std::int64_t> rendered{0};
  std::atomic<std::int64_t> late{0};

  // The device thread's: woken by a post to a closed stream, and told to stop.
  std::thread deviceThread;
  mutable std::mutex deviceMutex;
  mutable std::condition_variable deviceWake;
  bool wanted = false;
  bool stopping = false;
  bool firstAttemptDone = false;
  mutable std::condition_variable firstAttempt;
  std::int64_t nextAttemptUs = 0;

  // The callback thread's own while the stream is open; the device thread's while closed.
  std::unique_ptr<TimelineMap> map;
  std::int64_t lastEventUs = std::numeric_limits<std::int64_t>::min() / 2;
  std::atomic<std::int64_t> mapMoves{0};
  int heldPeriods = 0;
  std::int64_t silentFrames = 0;

  // The port opens on the loader thread (ALSA reads its whole configuration first); post
  // sends to it once it is open, and midiAvailable waits for the attempt when it is the only
  // MIDI out there can be.
  std::atomic<bool> sequencerOpen{false};
  bool sequencerTried = false; // under loadMutex
  // With holdStart, the stream, the port and the SoundFont wait for releaseStart; what is
  // still held at stop is never begun (both under loadMutex).
  bool startReleased = true;
  bool startCancelled = false;
  std::condition_variable startRelease;

  void releaseStart() {
    {
      std::lock_guard lock(loadMutex);
      startReleased = true;
    }
    startRelease.notify_all();
  }
  // False when the engine stopped before its held start was released.
  bool waitForRelease() {
    std::unique_lock lock(loadMutex);
    startRelease.wait_for(lock, startHoldLimit, [this] { return startReleased; });
    return !startCancelled;
  }
  // The first message for the percussion channel asks the loader thread for the drum kit;
  // the stream holds the MIDI bytes from that message on until the kit is in, and plays
  // what already sounds meanwhile. percussionWanted and loaderStopping are under loadMutex.
  std::atomic<bool> percussionAsked{false};
  bool percussionWanted = false;
  bool loaderStopping = false;
  std::condition_variable loaderWake;

  void openSequencer() {
    const bool opened = sequencer.open();
    sequencerOpen.store(opened, std::memory_order_release);
    std::lock_guard lock(loadMutex);
    sequencerTried = true;
    loadDone.notify_all();
  }

  // The loader thread's work: the port first (ALSA reads its whole configuration), then the
  // SoundFont, then the drum kit when it is asked for.
  void load(bool sequencerWanted, bool synthWanted) {
    if (!waitForRelease()) {
      std::lock_guard lock(loadMutex);
      sequencerTried = true;
      synthState.store(synthAbsent);
      loadDone.notify_all();
      return;
    }
    if (sequencerWanted)
      openSequencer();
    if (synthWanted) {
      loadSynth();
      loadPercussionWhenAsked();
    }
  }

  void loadSynth() {
    std::string error;
    auto loaded = loadDefaultSynth(audioSampleRate, error);
    std::lock_guard lock(loadMutex);
    synth = std::move(loaded);
    loadedSynth.store(synth.get(), std::memory_order_release);
    synthState.store(synth ? synthReady : synthAbsent);
    loadDone.notify_all();
  }

  // The loader's last task, for as long as the engine runs: the drum kit, when asked for.
  void loadPercussionWhenAsked() {
    std::unique_lock lock(loadMutex);
    if (!synth)
      return;
    loaderWake.wait(lock, [this] { return percussionWanted || loaderStopping; });
    if (loaderStopping)
      return;
    lock.unlock();
    synth->loadPercussion();
  }

  // Whether the MIDI byte at the front must wait: the SoundFont is still loading, or the
  // byte begins a message for the percussion channel whose drum kit is still loading.
  // The mixer plays loaded, which was read after state.
  static bool midiWaits(const SoundEvent &front, const GmSynth *loaded, int state) {
    if (front.kind != SoundEvent::midiByte)
      return false;
    if (!loaded)
      return state == synthLoading;
    return GmSynth::isPercussionStatus(front.byte) && !loaded->percussionLoaded();
  }

  std::int64_t frameOf(const SoundEvent &event) const { return map->frameOf(event.timeUs); }

  bool open(void *engine) {
    // The first period of a fresh stream is written before the device plays anything (a
    // sound server prebuffers it, a sink may take long to wake), so its callback says
    // nothing of when frames are heard: it stays silent, and the map is anchored from the
    // next one on.
    heldPeriods = 1;
    silentFrames = 0;
    stream.store(streamRunning);
    const int got = output->open(
        periodFrames,
        [](void *user, float *stereo, int frames, std::int64_t nowUs) {
          static_cast<AudioEngine *>(user)->renderPeriod(stereo, frames, nowUs);
        },
        engine);
    if (got == 0) {
      stream.store(streamClosed);
      return false;
    }
    latency.store(latencyFor(got));
    map->restart(latency.load());
    output->play();
    return true;
  }

  void close() {
    stream.store(streamClosing);
    output->close();
    stream.store(streamClosed);
  }

  // While no stream is open the events still reach the mixer, so that the MIDI running
  // status and the notes held stay right; nothing of them sounds later.
  void passSilently() {
    bool any = false;
    while (const SoundEvent *event = queue.front()) {
      mixer.apply(*event);
      queue.pop();
      any = true;
    }
    if (any)
      mixer.silence();
  }
};

AudioEngine::AudioEngine() : parts(std::make_unique<Parts>()) {}

AudioEngine::~AudioEngine() {
  stop();
}

void AudioEngine::start(const AudioOptions &options) {
  Parts &p = *parts;
  // Before any thread of the engine's own starts: see AudioOutput::begin.
  if (options.openDevice) {
    p.output = options.output ? options.output : &defaultAudioOutput();
    p.output->begin();
  }
  p.periodFrames = options.periodFrames;
  p.latency.store(latencyFor(options.periodFrames));
  p.map = std::make_unique<TimelineMap>(audioSampleRate, p.latency.load());
  p.queueing = true;
  const bool synthWanted = options.loadSynth && !soundFontCandidates().empty();
  if (synthWanted)
    p.synthState.store(synthLoading);
  p.sequencerTried = !options.openSequencer;
  p.startReleased = !options.holdStart;
  if (options.openSequencer || synthWanted)
    p.loader = std::thread([&p, sequencerWanted = options.openSequencer, synthWanted] {
      p.load(sequencerWanted, synthWanted);
    });
  if (!options.openDevice) {
    p.stream.store(streamRunning);
    std::lock_guard lock(p.deviceMutex);
    p.firstAttemptDone = true;
    return;
  }
  if (!options.deviceThread) {
    serviceDevice(steadyNowUs());
    return;
  }
  p.deviceThread = std::thread([this, &p] {
    const bool released = p.waitForRelease();
    std::unique_lock lock(p.deviceMutex);
    if (!released) {
      p.firstAttemptDone = true;
      p.firstAttempt.notify_all();
      return;
    }
    while (!p.stopping) {
      lock.unlock();
      serviceDevice(steadyNowUs());
      lock.lock();
      if (p.stopping)
        break;
      if (p.stream.load() != streamClosed)
        p.deviceWake.wait_for(lock, servicePeriod);
      else
        p.deviceWake.wait(lock, [&p] { return p.wanted || p.stopping; });
    }
    lock.unlock();
    // The thread that opened the stream closes it: SDL keeps per-thread data.
    if (p.stream.load() != streamClosed)
      p.close();
  });
}

void AudioEngine::serviceDevice(std::int64_t nowUs) {
  Parts &p = *parts;
  if (!p.output)
    return;
  int state = p.stream.load();
  if (state == streamRunning || state == streamIdle) {
    if (p.output->lost()) {
      p.close();
    } else if (state == streamIdle && p.stream.compare_exchange_strong(state, streamClosing)) {
      p.output->close();
      p.stream.store(streamClosed);
    } else {
      return;
    }
  }

  bool pending = p.queue.front() != nullptr;
  bool first = false;
  {
    std::lock_guard lock(p.deviceMutex);
    pending = pending || p.wanted;
    p.wanted = false;
    first = !p.firstAttemptDone;
  }
  if (first || (pending && nowUs >= p.nextAttemptUs)) {
    const bool opened = p.open(this);
    if (!opened) {
      p.nextAttemptUs = nowUs + retryAfterUs;
      if (first)
        std::fprintf(stderr, "aurelophon: no audio device was found; the program runs silently\n");
    }
    if (first) {
      std::lock_guard lock(p.deviceMutex);
      p.firstAttemptDone = true;
      p.firstAttempt.notify_all();
    }
    if (opened)
      return;
  }
  p.passSilently();
}

void AudioEngine::stop() {
  Parts &p = *parts;
  p.queueing = false;
  {
    std::lock_guard lock(p.loadMutex);
    p.startCancelled = !p.startReleased;
    p.startReleased = true;
    p.loaderStopping = true;
  }
  p.startRelease.notify_all();
  p.loaderWake.notify_all();
  if (p.deviceThread.joinable()) {
    {
      std::lock_guard lock(p.deviceMutex);
      p.stopping = true;
    }
    p.deviceWake.notify_all();
    p.deviceThread.join();
  }
  if (p.output && p.stream.load() != streamClosed)
    p.close();
  p.output = nullptr;
  p.stream.store(streamClosed);
  if (p.loader.joinable())
    p.loader.join();
  p.mixer.setSynth(nullptr);
  p.loadedSynth.store(nullptr);
  p.synth.reset();
  p.synthState.store(synthAbsent);
  p.sequencerOpen.store(false);
  p.sequencer.close();
}

void AudioEngine::post(const SoundEvent &event) {
  Parts &p = *parts;
  if (event.kind == SoundEvent::midiByte && p.sequencerOpen.load(std::memory_order_acquire))
    p.sequencer.send(event.byte);
  if (!p.queueing)
    return;
  if (event.kind == SoundEvent::midiByte && GmSynth::isPercussionStatus(event.byte) &&
      !p.percussionAsked.exchange(true)) {
    {
      std::lock_guard lock(p.loadMutex);
      p.percussionWanted = true;
    }
    p.loaderWake.notify_all();
  }
  p.queue.push(event);
  if (p.stream.load() == streamClosed && p.output) {
    {
      std::lock_guard lock(p.deviceMutex);
      p.wanted = true;
    }
    p.deviceWake.notify_one();
  }
}

void AudioEngine::releaseStart() {
  parts->releaseStart();
}

bool AudioEngine::midiAvailable() const {
  if (parts->synthState.load() != synthAbsent)
    return true;
  // The port is then the only MIDI out there can be, and is wanted now.
  parts->releaseStart();
  std::unique_lock lock(parts->loadMutex);
  parts->loadDone.wait(lock, [this] { return parts->sequencerTried; });
  return parts->sequencerOpen.load();
}

bool AudioEngine::deviceOpen() const {
  return parts->output && parts->stream.load() != streamClosed;
}

bool AudioEngine::waitForDevice() const {
  std::unique_lock lock(parts->deviceMutex);
  parts->firstAttempt.wait(lock, [this] { return parts->firstAttemptDone || !parts->output; });
  lock.unlock();
  return deviceOpen();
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
  return parts->latency.load();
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
  // The state first: a synthesiser that is ready was stored before it said so.
  const int synthState = p.synthState.load();
  GmSynth *synth = p.loadedSynth.load(std::memory_order_acquire);
  if (!p.mixer.hasSynth())
    p.mixer.setSynth(synth);

  int state = p.stream.load();
  if (state == streamIdle && p.queue.front() &&
      p.stream.compare_exchange_strong(state, streamRunning))
    state = streamRunning;
  if (p.heldPeriods > 0 || state == streamClosing) {
    p.heldPeriods = std::max(0, p.heldPeriods - 1);
    p.mixer.render(stereo, frames);
    p.rendered.store(p.mixer.position(), std::memory_order_relaxed);
    return;
  }

  const std::int64_t start = p.mixer.position();
  p.map->callback(start, nowUs, nowUs - p.lastEventUs < playingUs);

  // MIDI that comes while the SoundFont or the drum kit is still loading waits for it, and
  // then sounds late by the wait, its rhythm kept, as after a stall.
  if (const SoundEvent *front = p.queue.front();
      front != nullptr && Parts::midiWaits(*front, synth, synthState)) {
    p.mixer.render(stereo, frames);
    p.rendered.store(p.mixer.position(), std::memory_order_relaxed);
    return;
  }

  // An event too late for its frame moves the map instead of being squeezed against the
  // next one: the rhythm survives a stall, only later.
  if (const SoundEvent *front = p.queue.front()) {
    const std::int64_t lateFrames = start - p.frameOf(*front);
    if (lateFrames > 0) {
      p.map->delay(lateFrames);
      p.late.fetch_add(1, std::memory_order_relaxed);
    }
  }
  // A message that must wait and all after it stay for a later period.
  struct PlayingQueue {
    Parts &p;
    std::int64_t nowUs;
    const GmSynth *synth;
    int synthState;
    const SoundEvent *front() const {
      const SoundEvent *event = p.queue.front();
      return event && !Parts::midiWaits(*event, synth, synthState) ? event : nullptr;
    }
    void pop() {
      p.queue.pop();
      p.lastEventUs = nowUs;
    }
  } queue{p, nowUs, synth, synthState};
  renderBlock(p.mixer, stereo, frames, queue,
              [&p](const SoundEvent &event) { return p.frameOf(event); });
  p.rendered.store(p.mixer.position(), std::memory_order_relaxed);
  p.mapMoves.store(p.map->moves(), std::memory_order_relaxed);

  // A stream that has played nothing for a while may close; see serviceDevice.
  float peak = 0.0f;
  for (int i = 0; i < 2 * frames; ++i)
    peak = std::fmax(peak, std::fabs(stereo[i]));
  p.silentFrames = peak < silentLevel && !p.queue.front() ? p.silentFrames + frames : 0;
  if (p.silentFrames * 1'000'000 >= idleCloseUs * audioSampleRate && state == streamRunning)
    p.stream.compare_exchange_strong(state, streamIdle);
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
