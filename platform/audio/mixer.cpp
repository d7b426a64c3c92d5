#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace {

// Leaves the usual levels alone and rounds off the rare peak (three drum hits at full
// velocity) instead of letting the device clip it.
float softClip(float x) {
  constexpr float knee = 0.8f;
  const float magnitude = std::fabs(x);
  if (magnitude <= knee)
    return x;
  const float over = knee + (1.0f - knee) * std::tanh((magnitude - knee) / (1.0f - knee));
  return std::copysign(over, x);
}

} // namespace

Mixer::Mixer() = default;

void Mixer::apply(const SoundEvent &event) {
  switch (event.kind) {
  case SoundEvent::midiByte: {
    MidiMessage message;
    if (parser.feed(event.byte, message) && synth)
      synth->send(message);
    break;
  }
  case SoundEvent::speakerOn:
    speaker.start(event.divisor);
    break;
  case SoundEvent::speakerOff:
    speaker.stop();
    break;
  }
}

void Mixer::silence() {
  if (synth)
    synth->allSoundsOff();
  speaker.silence();
}

void Mixer::render(float *stereo, int frames) {
  if (frames <= 0)
    return;
  if (synth)
    synth->render(stereo, frames);
  else
    std::fill(stereo, stereo + 2 * frames, 0.0f);
  speaker.addTo(stereo, frames);
  for (int i = 0; i < 2 * frames; ++i)
    stereo[i] = softClip(stereo[i]);
  renderedFrames += frames;
}
