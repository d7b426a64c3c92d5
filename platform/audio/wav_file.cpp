#include "platform/audio/wav_file.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void put16(std::vector<unsigned char> &out, std::uint32_t value) {
  out.push_back(static_cast<unsigned char>(value & 0xFF));
  out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}
void put32(std::vector<unsigned char> &out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

} // namespace

bool writeWav16(const std::string &path, std::span<const float> stereo, int sampleRate,
                std::string &error) {
  const auto dataBytes = static_cast<std::uint32_t>(stereo.size() * 2);
  std::vector<unsigned char> bytes;
  bytes.reserve(44 + dataBytes);
  bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
  put32(bytes, 36 + dataBytes);
  bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(bytes, 16);
  put16(bytes, 1); // PCM
  put16(bytes, 2); // channels
  put32(bytes, static_cast<std::uint32_t>(sampleRate));
  put32(bytes, static_cast<std::uint32_t>(sampleRate) * 4);
  put16(bytes, 4); // bytes per frame
  put16(bytes, 16);
  bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
  put32(bytes, dataBytes);
  for (float sample : stereo) {
    const float clipped = std::fmax(-1.0f, std::fmin(1.0f, sample));
    const auto value = static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
    put16(bytes, static_cast<std::uint16_t>(value));
  }

  std::FILE *file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}
