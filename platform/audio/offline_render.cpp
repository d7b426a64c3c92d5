/*
 * Renders sound events block by block into one stereo buffer, through a Mixer made afresh for each
 * call, and can measure that buffer and write it out as WAV. Events must come in time order, since
 * renderBlock stops at the first one due after its block; those at or past the end never sound.
 */
#include "platform/audio/offline_render.h"

#include "platform/audio/gm_synth.h"
#include "platform/audio/level_meter.h"
#include "platform/audio/mixer.h"
#include "platform/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The position in next carries over from block to block, so one queue must serve the whole render.
struct SpanQueue {
  std::span<const SoundEvent> events;
  std::size_t next = 0;
  const SoundEvent *front() const { return next < events.size() ? &events[next] : nullptr; }
  void pop() { ++next; }
};

std::int64_t frameAt(std::int64_t timeUs) {
  return std::llround(static_cast<double>(timeUs) * audioSampleRate / 1e6);
}

} // namespace

std::vector<float> renderEvents(std::span<const SoundEvent> events, std::int64_t endUs,
                                double *limiterDb) {
  const std::int64_t frames = std::max<std::int64_t>(0, frameAt(endUs));
  std::string synthError;
  // The mixer holds only a raw pointer, so synth must outlive its rendering; when null, only the
  // speaker is heard.
  const auto synth = loadDefaultSynth(audioSampleRate, synthError);
  Mixer mixer;
  mixer.setSynth(synth.get());

  std::vector<float> stereo(static_cast<std::size_t>(2 * frames));
  SpanQueue queue{events};
  constexpr int blockFrames = 512;
  for (std::int64_t done = 0; done < frames; done += blockFrames) {
    // The last block is cut to what remains: 1200 frames render as 512, 512 and 176.
    const int length = static_cast<int>(std::min<std::int64_t>(blockFrames, frames - done));
    renderBlock(mixer, stereo.data() + 2 * done, length, queue,
                [](const SoundEvent &event) { return frameAt(event.timeUs); });
  }
  if (limiterDb)
    *limiterDb = mixer.largestReductionDb();
  return stereo;
}

bool renderEventsToWav(std::span<const SoundEvent> events, std::int64_t endUs,
                       const std::string &path, std::string &error, RenderLevels *levels) {
  // A playback lasts seconds; this bounds the memory a mistaken end time could take.
  constexpr std::int64_t longestUs = 600'000'000;
  if (endUs > longestUs) {
    error = "the playback is too long to render";
    return false;
  }
  double limiterDb = 0.0;
  const std::vector<float> stereo = renderEvents(events, endUs, &limiterDb);
  // Measured before the write, so levels is filled even when writing fails.
  if (levels)
    *levels = {peakDbfs(stereo), integratedLufs(stereo, audioSampleRate), limiterDb};
  return writeWav16(path, stereo, audioSampleRate, error);
}
