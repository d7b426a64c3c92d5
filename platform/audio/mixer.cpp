#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace {

// The limiter's ceiling (-1 dBFS) and how fast its gain comes back after a peak.
constexpr float ceiling = 0.891f;
constexpr double releaseMs = 150.0;

} // namespace

Mixer::Mixer()
    : release(static_cast<float>(1.0 - std::exp(-1000.0 / (releaseMs * audioSampleRate)))) {}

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

double Mixer::largestReductionDb() const {
  return 20.0 * std::log10(1.0 / smallestGain);
}

void Mixer::render(float *stereo, int frames) {
  if (frames <= 0)
    return;
  if (synth)
    synth->render(stereo, frames);
  else
    std::fill(stereo, stereo + 2 * frames, 0.0f);
  speaker.addTo(stereo, frames);
  // A peak limiter: the gain drops at once to what keeps a frame under the ceiling and comes
  // back slowly, so a loud chord is turned down as a whole instead of being clipped.
  for (int i = 0; i < frames; ++i) {
    float &left = stereo[2 * i];
    float &right = stereo[2 * i + 1];
    const float peak = std::fmax(std::fabs(left), std::fabs(right));
    limiterGain += (1.0f - limiterGain) * release;
    if (peak * limiterGain > ceiling) {
      limiterGain = ceiling / peak;
      smallestGain = std::fmin(smallestGain, limiterGain);
    }
    left *= limiterGain;
    right *= limiterGain;
  }
  renderedFrames += frames;
}
