// The stream that the audio engine plays through: SDL's audio device in the program, a fake
// in the tests, so that pausing, resuming and losing the device can be driven exactly.
#pragma once

class AudioOutput {
public:
  using Render = void (*)(void *user, float *stereo, int frames);
  virtual ~AudioOutput() = default;

  // Called once, on the thread that starts the engine, before the engine starts threads of
  // its own: SDL connects to the session bus there, which may fork a process to start one;
  // a fork while another thread of the engine allocates, or beside Qt's bus thread, could
  // hang the program.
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
};

// The machine's default audio device through SDL2.
AudioOutput &sdlAudioOutput();
