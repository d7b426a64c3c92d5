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

// With AudioOptions::holdStart, the loader and the device thread wait here for the release.
// Its own lock: both threads wait on it, and stop and the program's thread release it.
struct StartHold {
  std::mutex mutex;
  std::condition_variable changed;
  bool released = true;   // under mutex
  bool cancelled = false; // under mutex: the engine stopped before the release

  void release() {
    {
      std::lock_guard lock(mutex);
      released = true;
    }
    changed.notify_all();
  }
  // At stop: a start still held is never begun.
  void cancel() {
    {
      std::lock_guard lock(mutex);
      cancelled = !released;
      released = true;
    }
    changed.notify_all();
  }
  // False when the engine stopped before its held start was released.
  bool waitForRelease() {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, startHoldLimit, [this] { return released; });
    return !cancelled;
  }
};

// The loader thread's work and what it hands on: the sequencer port first (ALSA reads its
// whole configuration), then the SoundFont, then the drum kit when it is asked for.
struct Loader {
  std::thread thread;
  // Opened by the loader thread and closed by stop after the join; post sends to it from
  // the program's thread once open says so.
  SequencerOut sequencer;
  std::atomic<bool> sequencerOpen{false};
  // Made by the loader thread under mutex, freed by stop after the join; the renderer plays
  // it through loadedSynth, stored before synthState says it is ready.
  std::unique_ptr<GmSynth> synth;
  std::atomic<GmSynth *> loadedSynth{nullptr};
  std::atomic<int> synthState{synthAbsent};

  mutable std::mutex mutex;
  // Told when sequencerTried or synthState changes; midiAvailable and waitForSynth wait on it.
  mutable std::condition_variable done;
  // Under mutex. True while no attempt at the port is pending: before start, and without
  // one wanted, midiAvailable does not wait.
  bool sequencerTried = true;
  // The first message for the percussion channel asks for the drum kit: percussionAsked on
  // the program's thread, percussionWanted and stopping under mutex, told through wake.
  std::atomic<bool> percussionAsked{false};
  bool percussionWanted = false;
  bool stopping = false;
  std::condition_variable wake;

  void run(StartHold &hold, bool sequencerWanted, bool synthWanted) {
    if (!hold.waitForRelease()) {
      std::lock_guard lock(mutex);
      sequencerTried = true;
      synthState.store(synthAbsent);
      done.notify_all();
      return;
    }
    if (sequencerWanted)
      openSequencer();
    if (synthWanted) {
      loadSynth();
      loadPercussionWhenAsked();
    }
  }

  void openSequencer() {
    const bool opened = sequencer.open();
    sequencerOpen.store(opened, std::memory_order_release);
    std::lock_guard lock(mutex);
    sequencerTried = true;
    done.notify_all();
  }

  void loadSynth() {
    std::string error;
    auto loaded = loadDefaultSynth(audioSampleRate, error);
    std::lock_guard lock(mutex);
    synth = std::move(loaded);
    loadedSynth.store(synth.get(), std::memory_order_release);
    synthState.store(synth ? synthReady : synthAbsent);
    done.notify_all();
  }

  // The loader's last task, for as long as the engine runs: the drum kit, when asked for.
  void loadPercussionWhenAsked() {
    std::unique_lock lock(mutex);
    if (!synth)
      return;
    wake.wait(lock, [this] { return percussionWanted || stopping; });
    if (stopping)
      return;
    lock.unlock();
    synth->loadPercussion();
  }

  // From the program's thread, for each MIDI byte posted.
  void askForPercussionOnce(std::uint8_t byte) {
    if (!GmSynth::isPercussionStatus(byte) || percussionAsked.exchange(true))
      return;
    {
      std::lock_guard lock(mutex);
      percussionWanted = true;
    }
    wake.notify_all();
  }

  // At stop, before the join.
  void stop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
  }
};

// What looks after the stream: the device thread, or the caller of serviceDevice when the
// engine has no thread of its own.
struct DeviceKeeper {
  // Set by start and cleared by stop, on the program's thread, while no device thread runs.
  AudioOutput *output = nullptr;
  int periodFrames = 0;
  std::thread thread;
  // The keeper's own: when a stream that failed to open may be tried again.
  std::int64_t nextAttemptUs = 0;

  mutable std::mutex mutex;
  // Under mutex: a post came while the stream was closed, or stop wants the thread to end;
  // told through wake.
  bool wanted = false;
  bool stopping = false;
  std::condition_variable wake;
  // Under mutex: the first attempt at a stream is over; waitForDevice waits for it.
  bool firstAttemptDone = false;
  mutable std::condition_variable firstAttempt;

  void attemptDone() {
    std::lock_guard lock(mutex);
    firstAttemptDone = true;
    firstAttempt.notify_all();
  }
};

// The device callback's: its own while the stream is open, the device keeper's while it is
// closed (passSilently), never both at once. The figures below it publishes for anyone.
struct Renderer {
  Mixer mixer;
  std::unique_ptr<TimelineMap> map;
  std::int64_t lastEventUs = std::numeric_limits<std::int64_t>::min() / 2;
  int heldPeriods = 0;
  std::int64_t silentFrames = 0;

  std::atomic<std::int64_t> latency{0}; // written at each open of a stream
  std::atomic<std::int64_t> rendered{0};
  std::atomic<std::int64_t> late{0};
  std::atomic<std::int64_t> mapMoves{0};

  std::int64_t frameOf(const SoundEvent &event) const { return map->frameOf(event.timeUs); }
};

} // namespace

struct AudioEngine::Parts {
  // Pushed by post on the program's thread; popped by the renderer while a stream runs and
  // by the device keeper while none does.
  SpscQueue<SoundEvent, 4096> queue;
  // See StreamState: set by the device keeper, and by the renderer from running to idle and
  // back.
  std::atomic<int> stream{streamClosed};
  // The program's thread's: whether anyone takes what post() queues.
  bool queueing = false;

  StartHold hold;
  Loader loader;
  DeviceKeeper device;
  Renderer renderer;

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

  // The device keeper's.
  bool open(void *engine) {
    // The first period of a fresh stream is written before the device plays anything (a
    // sound server prebuffers it, a sink may take long to wake), so its callback says
    // nothing of when frames are heard: it stays silent, and the map is anchored from the
    // next one on.
    renderer.heldPeriods = 1;
    renderer.silentFrames = 0;
    stream.store(streamRunning);
    const int got = device.output->open(
        device.periodFrames,
        [](void *user, float *stereo, int frames, std::int64_t nowUs) {
          static_cast<AudioEngine *>(user)->renderPeriod(stereo, frames, nowUs);
        },
        engine);
    if (got == 0) {
      stream.store(streamClosed);
      return false;
    }
    renderer.latency.store(latencyFor(got));
    renderer.map->restart(renderer.latency.load());
    device.output->play();
    return true;
  }

  void close() {
    stream.store(streamClosing);
    device.output->close();
    stream.store(streamClosed);
  }

  // While no stream is open the events still reach the mixer, so that the MIDI running
  // status and the notes held stay right; nothing of them sounds later.
  void passSilently() {
    bool any = false;
    while (const SoundEvent *event = queue.front()) {
      renderer.mixer.apply(*event);
      queue.pop();
      any = true;
    }
    if (any)
      renderer.mixer.silence();
  }
};

AudioEngine::AudioEngine() : parts(std::make_unique<Parts>()) {}

AudioEngine::~AudioEngine() {
  stop();
}

void AudioEngine::start(const AudioOptions &options) {
  Parts &p = *parts;
  DeviceKeeper &device = p.device;
  Loader &loader = p.loader;
  // Before any thread of the engine's own starts: see AudioOutput::begin.
  if (options.openDevice) {
    device.output = options.output ? options.output : &defaultAudioOutput();
    device.output->begin();
  }
  device.periodFrames = options.periodFrames;
  p.renderer.latency.store(latencyFor(options.periodFrames));
  p.renderer.map = std::make_unique<TimelineMap>(audioSampleRate, p.renderer.latency.load());
  p.queueing = true;
  const bool synthWanted = options.loadSynth && !soundFontCandidates().empty();
  if (synthWanted)
    loader.synthState.store(synthLoading);
  loader.sequencerTried = !options.openSequencer;
  p.hold.released = !options.holdStart;
  if (options.openSequencer || synthWanted)
    loader.thread = std::thread([&p, sequencerWanted = options.openSequencer, synthWanted] {
      p.loader.run(p.hold, sequencerWanted, synthWanted);
    });
  if (!options.openDevice) {
    p.stream.store(streamRunning);
    device.attemptDone();
    return;
  }
  if (!options.deviceThread) {
    serviceDevice(steadyNowUs());
    return;
  }
  device.thread = std::thread([this, &p, &device] {
    if (!p.hold.waitForRelease()) {
      device.attemptDone();
      return;
    }
    std::unique_lock lock(device.mutex);
    while (!device.stopping) {
      lock.unlock();
      serviceDevice(steadyNowUs());
      lock.lock();
      if (device.stopping)
        break;
      if (p.stream.load() != streamClosed)
        device.wake.wait_for(lock, servicePeriod);
      else
        device.wake.wait(lock, [&device] { return device.wanted || device.stopping; });
    }
    lock.unlock();
    // The thread that opened the stream closes it: SDL keeps per-thread data.
    if (p.stream.load() != streamClosed)
      p.close();
  });
}

void AudioEngine::serviceDevice(std::int64_t nowUs) {
  Parts &p = *parts;
  DeviceKeeper &device = p.device;
  if (!device.output)
    return;
  int state = p.stream.load();
  if (state == streamRunning || state == streamIdle) {
    if (device.output->lost()) {
      p.close();
    } else if (state == streamIdle && p.stream.compare_exchange_strong(state, streamClosing)) {
      device.output->close();
      p.stream.store(streamClosed);
    } else {
      return;
    }
  }

  bool pending = p.queue.front() != nullptr;
  bool first = false;
  {
    std::lock_guard lock(device.mutex);
    pending = pending || device.wanted;
    device.wanted = false;
    first = !device.firstAttemptDone;
  }
  if (first || (pending && nowUs >= device.nextAttemptUs)) {
    const bool opened = p.open(this);
    if (!opened) {
      device.nextAttemptUs = nowUs + retryAfterUs;
      if (first) {
        const std::string why = device.output->failure();
        std::fprintf(stderr,
                     "aurelophon: no audio device was found%s%s%s; the program runs silently\n",
                     why.empty() ? "" : " (", why.c_str(), why.empty() ? "" : ")");
      }
    }
    if (first)
      device.attemptDone();
    if (opened)
      return;
  }
  p.passSilently();
}

void AudioEngine::stop() {
  Parts &p = *parts;
  DeviceKeeper &device = p.device;
  Loader &loader = p.loader;
  p.queueing = false;
  p.hold.cancel();
  loader.stop();
  if (device.thread.joinable()) {
    {
      std::lock_guard lock(device.mutex);
      device.stopping = true;
    }
    device.wake.notify_all();
    device.thread.join();
  }
  if (device.output && p.stream.load() != streamClosed)
    p.close();
  device.output = nullptr;
  p.stream.store(streamClosed);
  if (loader.thread.joinable())
    loader.thread.join();
  p.renderer.mixer.setSynth(nullptr);
  loader.loadedSynth.store(nullptr);
  loader.synth.reset();
  loader.synthState.store(synthAbsent);
  loader.sequencerOpen.store(false);
  loader.sequencer.close();
}

void AudioEngine::post(const SoundEvent &event) {
  Parts &p = *parts;
  Loader &loader = p.loader;
  if (event.kind == SoundEvent::midiByte && loader.sequencerOpen.load(std::memory_order_acquire))
    loader.sequencer.send(event.byte);
  if (!p.queueing)
    return;
  if (event.kind == SoundEvent::midiByte)
    loader.askForPercussionOnce(event.byte);
  p.queue.push(event);
  if (p.stream.load() == streamClosed && p.device.output) {
    {
      std::lock_guard lock(p.device.mutex);
      p.device.wanted = true;
    }
    p.device.wake.notify_one();
  }
}

void AudioEngine::releaseStart() {
  parts->hold.release();
}

bool AudioEngine::midiAvailable() const {
  Loader &loader = parts->loader;
  if (loader.synthState.load() != synthAbsent)
    return true;
  // The port is then the only MIDI out there can be, and is wanted now.
  parts->hold.release();
  std::unique_lock lock(loader.mutex);
  loader.done.wait(lock, [&loader] { return loader.sequencerTried; });
  return loader.sequencerOpen.load();
}

bool AudioEngine::deviceOpen() const {
  return parts->device.output && parts->stream.load() != streamClosed;
}

bool AudioEngine::waitForDevice() const {
  const DeviceKeeper &device = parts->device;
  std::unique_lock lock(device.mutex);
  device.firstAttempt.wait(lock, [&device] { return device.firstAttemptDone || !device.output; });
  lock.unlock();
  return deviceOpen();
}

bool AudioEngine::synthLoaded() const {
  return parts->loader.synthState.load() == synthReady;
}

bool AudioEngine::waitForSynth() const {
  const Loader &loader = parts->loader;
  std::unique_lock lock(loader.mutex);
  loader.done.wait(lock, [&loader] { return loader.synthState.load() != synthLoading; });
  return loader.synthState.load() == synthReady;
}

std::int64_t AudioEngine::latencyUs() const {
  return parts->renderer.latency.load();
}

std::int64_t AudioEngine::renderedFrames() const {
  return parts->renderer.rendered.load();
}

std::int64_t AudioEngine::lateEvents() const {
  return parts->renderer.late.load();
}

std::int64_t AudioEngine::mapMoves() const {
  return parts->renderer.mapMoves.load();
}

void AudioEngine::renderPeriod(float *stereo, int frames, std::int64_t nowUs) {
  Parts &p = *parts;
  Renderer &r = p.renderer;
  // The state first: a synthesiser that is ready was stored before it said so.
  const int synthState = p.loader.synthState.load();
  GmSynth *synth = p.loader.loadedSynth.load(std::memory_order_acquire);
  if (!r.mixer.hasSynth())
    r.mixer.setSynth(synth);

  int state = p.stream.load();
  if (state == streamIdle && p.queue.front() &&
      p.stream.compare_exchange_strong(state, streamRunning))
    state = streamRunning;
  if (r.heldPeriods > 0 || state == streamClosing) {
    r.heldPeriods = std::max(0, r.heldPeriods - 1);
    r.mixer.render(stereo, frames);
    r.rendered.store(r.mixer.position(), std::memory_order_relaxed);
    return;
  }

  const std::int64_t start = r.mixer.position();
  r.map->callback(start, nowUs, nowUs - r.lastEventUs < playingUs);

  // MIDI that comes while the SoundFont or the drum kit is still loading waits for it, and
  // then sounds late by the wait, its rhythm kept, as after a stall.
  if (const SoundEvent *front = p.queue.front();
      front != nullptr && Parts::midiWaits(*front, synth, synthState)) {
    r.mixer.render(stereo, frames);
    r.rendered.store(r.mixer.position(), std::memory_order_relaxed);
    return;
  }

  // An event too late for its frame moves the map instead of being squeezed against the
  // next one: the rhythm survives a stall, only later.
  if (const SoundEvent *front = p.queue.front()) {
    const std::int64_t lateFrames = start - r.frameOf(*front);
    if (lateFrames > 0) {
      r.map->delay(lateFrames);
      r.late.fetch_add(1, std::memory_order_relaxed);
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
      p.renderer.lastEventUs = nowUs;
    }
  } queue{p, nowUs, synth, synthState};
  renderBlock(r.mixer, stereo, frames, queue,
              [&r](const SoundEvent &event) { return r.frameOf(event); });
  r.rendered.store(r.mixer.position(), std::memory_order_relaxed);
  r.mapMoves.store(r.map->moves(), std::memory_order_relaxed);

  // A stream that has played nothing for a while may close; see serviceDevice.
  float peak = 0.0f;
  for (int i = 0; i < 2 * frames; ++i)
    peak = std::fmax(peak, std::fabs(stereo[i]));
  r.silentFrames = peak < silentLevel && !p.queue.front() ? r.silentFrames + frames : 0;
  if (r.silentFrames * 1'000'000 >= idleCloseUs * audioSampleRate && state == streamRunning)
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
