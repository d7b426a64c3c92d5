// The stream that the audio engine plays through: a sound server or SDL's audio device in
// the program, a fake in the tests, so that pausing, resuming and losing the device can be
// driven exactly.
#pragma once

#include <cstdint>
#include <string>

class AudioOutput {
public:
  // Fills frames of interleaved stereo. nowUs (steady_clock microseconds) is the block's
  // time on the output's own even clock, one period apart from block to block while the
  // stream runs smoothly; the engine's map from the timeline to frames is anchored on it.
  using Render = void (*)(void *user, float *stereo, int frames, std::int64_t nowUs);
  virtual ~AudioOutput() = default;

  // Called once, on the thread that starts the engine, before the engine starts threads of
  // its own; see defaultAudioOutput for what must happen there.
  virtual void begin() {}
  // Opens a stream of interleaved float stereo at audioSampleRate whose own thread will call
  // render(user, ...) for each period of about periodFrames, once play() is called. Returns
  // the period it got, or 0 when no device can be had. Called only while closed.
  virtual int open(int periodFrames, Render render, void *user) = 0;
  virtual void play() = 0;
  // Stops the stream; render is not called once this returns. Called only while open.
  virtual void close() = 0;
  // Whether the open stream has stopped by itself: its device or sound server went away.
  virtual bool lost() = 0;
  // Why the last open gave 0, in the words of the library that refused (its loader, the
  // sound server, SDL), for the one line that says the program runs silently; empty when
  // nothing is known.
  virtual std::string failure() const { return {}; }
};

// A sound server through libpulse (PulseAudio, or PipeWire's pulse server).
AudioOutput &pulseAudioOutput();
// The machine's default audio device through SDL2 (ALSA and the others SDL knows), in
// periods of at least sdlPeriodFrames: its drivers keep about one period ahead of the
// device, and with 8 ms periods recordings through PulseAudio had holes in about one run in
// four.
AudioOutput &sdlAudioOutput();
inline constexpr int sdlPeriodFrames = 1024;
// The program's output: at each open, the sound server when one answers, else SDL's device.
// With SDL_AUDIODRIVER set it is SDL's device alone, through the driver that names.
AudioOutput &defaultAudioOutput();
