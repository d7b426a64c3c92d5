// The real-time audio side: one output stream on the audio device carrying the synthesiser
// and the speaker's square wave, and MIDI out to the ALSA sequencer. Sound events are
// posted from the program's thread and heard at their stamp plus one fixed latency.
#pragma once

#include "platform/audio/sample_rate.h"
#include "platform/audio/sound_event.h"

#include <cstdint>
#include <memory>

class AudioOutput;

struct AudioOptions {
  bool openDevice = true;    // false: no audio stream (the benchmarks drive renderPeriod)
  bool loadSynth = true;     // false: no SoundFont is looked for
  bool openSequencer = true; // false: no ALSA sequencer port
  // Frames per block the stream asks for: 4 ms, so that an event is rendered 6 ms after its
  // stamp (the latency: one period and a margin). The sound server keeps three periods more
  // in its buffer, so that the render thread may be held up for 11 ms without a hole in the
  // sound; see pulse_output.cpp. SDL's device keeps about one period, so it takes at least
  // sdlPeriodFrames.
  int periodFrames = 256;
  // The stream to play through; nullptr: defaultAudioOutput().
  AudioOutput *output = nullptr;
  // false: no thread of the engine's own looks after the stream; the caller calls
  // serviceDevice (the tests do, on a time of their own).
  bool deviceThread = true;
  // true: the stream opens, the sequencer port opens and the SoundFont loads only once
  // releaseStart is called (or two seconds after start), so that loading their libraries
  // and reading their configuration and the SoundFont do not slow the start of the window.
  // The synthesiser counts as coming meanwhile; events posted meanwhile wait in the queue.
  bool holdStart = false;
};

class AudioEngine final : public SoundEventSink {
public:
  AudioEngine();
  ~AudioEngine() override;
  AudioEngine(const AudioEngine &) = delete;
  AudioEngine &operator=(const AudioEngine &) = delete;

  // Opens what the machine has and returns at once: the stream opens and the SoundFont
  // loads on threads of their own (once released, with holdStart), so that the window need
  // not wait for them. No audio device, no SoundFont, no sequencer are not errors; without a
  // device one line on stderr says so. Call once.
  void start(const AudioOptions &options = {});
  // Closes the stream and the port and frees the synthesiser; posts are then dropped.
  void stop();

  // The stream's care, done by the engine's device thread a few times a second and at once
  // when an event comes while the stream is closed: after idleCloseUs of silence it closes
  // the stream, so that nothing runs while nothing sounds; an event reopens it; a stream
  // that stopped by itself (its sound server went away) is closed and reopened at the next
  // event. Events that no stream can play pass silently, keeping the MIDI state.
  void serviceDevice(std::int64_t nowUs);
  static constexpr std::int64_t idleCloseUs = 2'000'000;

  // From the program's thread; never waits (a post to a closed stream takes a lock that the
  // device thread holds only for a moment). MIDI bytes go straight to the sequencer port,
  // once the loader thread has opened it, and into the queue for the synthesiser; bytes
  // that arrive while the SoundFont is still loading wait for it, and sound late by the
  // wait.
  void post(const SoundEvent &event) override;
  // Lets a start held by AudioOptions::holdStart go on; at once if it was not held.
  void releaseStart();
  // True while the synthesiser is loaded or still loading, or the sequencer port is open;
  // without a synthesiser it waits for the port's opening, begun at start or, when the start
  // is held, at once.
  bool midiAvailable() const override;

  // Whether a stream is open now; waitForDevice blocks until the first attempt at start (or
  // at the release of a held start) has opened one or failed.
  bool deviceOpen() const;
  bool waitForDevice() const;
  bool synthLoaded() const;
  // Blocks until the SoundFont has loaded or failed; false when no synthesiser came up.
  bool waitForSynth() const;
  // Stamp to rendered frame, in microseconds: the device period plus a margin.
  std::int64_t latencyUs() const;
  // Frames rendered so far, events that arrived too late for their frame (the map then
  // moves so that they sound at once), and how often the map from the timeline to frames
  // has moved (each move shifts the events after it alike).
  std::int64_t renderedFrames() const;
  std::int64_t lateEvents() const;
  std::int64_t mapMoves() const;

  // The device callback's work: fills frames of interleaved stereo, the block that starts
  // playing at nowUs (steady_clock microseconds). Public so that a benchmark can play the
  // device's part with start({.openDevice = false}).
  void renderPeriod(float *stereo, int frames, std::int64_t nowUs);

private:
  struct Parts;
  std::unique_ptr<Parts> parts;
};

// The program's one engine: started by app/ as the window comes up, stopped at exit.
AudioEngine &startAudio(const AudioOptions &options = {});
void stopAudio();
