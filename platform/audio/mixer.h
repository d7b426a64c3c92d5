// The mix that the audio device plays: the General-MIDI synthesiser and the speaker's
// square wave, with each sound event applied at its own sample.
#pragma once

#include "platform/audio/gm_synth.h"
#include "platform/audio/midi_parser.h"
#include "platform/audio/sample_rate.h"
#include "platform/audio/sound_event.h"
#include "platform/audio/square_voice.h"

#include <cstdint>

class Mixer {
public:
  Mixer();

  // The synthesiser, once it is loaded; nullptr: MIDI bytes are parsed but not heard.
  void setSynth(GmSynth *loaded) { synth = loaded; }
  bool hasSynth() const { return synth != nullptr; }

  void apply(const SoundEvent &event);
  // Ends every sound at once, the synthesiser's and the speaker's.
  void silence();
  // Overwrites frames of interleaved stereo and advances position by frames.
  void render(float *stereo, int frames);
  std::int64_t position() const { return renderedFrames; }
  // The most the limiter has turned the mix down since the mixer was made, in dB; 0 while it
  // has taken nothing off.
  double largestReductionDb() const;

private:
  GmSynth *synth = nullptr;
  MidiParser parser;
  SquareVoice speaker{audioSampleRate};
  std::int64_t renderedFrames = 0;
  float limiterGain = 1.0f;
  float smallestGain = 1.0f;
  float release; // the share of the way back to full gain, per frame
};

// Renders the next frames of the mix. queue gives the events in order (front() is
// nullptr when it holds none, pop() removes the front); frameOf(event) is the frame at
// which an event sounds. Events due before this block are applied at its start; events
// due after it stay in the queue.
template <class Queue, class FrameOf>
void renderBlock(Mixer &mixer, float *stereo, int frames, Queue &queue, FrameOf frameOf) {
  const std::int64_t start = mixer.position();
  const std::int64_t end = start + frames;
  while (const SoundEvent *event = queue.front()) {
    const std::int64_t at = frameOf(*event);
    if (at >= end)
      break;
    if (at > mixer.position()) {
      const std::int64_t done = mixer.position() - start;
      mixer.render(stereo + 2 * done, static_cast<int>(at - mixer.position()));
    }
    mixer.apply(*event);
    queue.pop();
  }
  const std::int64_t done = mixer.position() - start;
  mixer.render(stereo + 2 * done, static_cast<int>(end - mixer.position()));
}
