#include "platform/audio/wav_file.h"

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <vector>

bool writeWav16(const std::string &path, std::span<const float> stereo, int sampleRate,
                std::string &error) {
  // Converted here rather than by the library so that every sample rounds half away from
  // zero after clipping, as the file has always held it.
  std::vector<short> samples(stereo.size());
  for (std::size_t i = 0; i < stereo.size(); ++i) {
    const float clipped = std::fmax(-1.0f, std::fmin(1.0f, stereo[i]));
    samples[i] = static_cast<short>(std::lround(clipped * 32767.0f));
  }

  SF_INFO format{};
  format.samplerate = sampleRate;
  format.channels = 2;
  format.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE *file = sf_open(path.c_str(), SFM_WRITE, &format);
  if (!file) {
    error = "cannot write " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  const auto frames = static_cast<sf_count_t>(samples.size() / 2);
  const bool written = sf_writef_short(file, samples.data(), frames) == frames;
  const std::string reason = sf_strerror(file);
  // Closing writes the header's final sizes.
  const bool closed = sf_close(file) == 0;
  if (!written || !closed) {
    error = "cannot write " + path + ": " + reason;
    return false;
  }
  return true;
}
