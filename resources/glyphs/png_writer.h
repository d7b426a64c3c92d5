// Writes PNG files without a compression library: deflate's stored blocks carry the rows.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace png_detail {

inline std::uint32_t crc32(const std::uint8_t *data, std::size_t size, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void put32(std::vector<std::uint8_t> &out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline void chunk(std::vector<std::uint8_t> &file, const char *type,
                  const std::vector<std::uint8_t> &data) {
  put32(file, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  file.insert(file.end(), body.begin(), body.end());
  put32(file, crc32(body.data(), body.size()));
}

} // namespace png_detail

// colourType 0: 8-bit grey (1 byte a pixel), 6: 8-bit RGBA (4 bytes a pixel).
inline std::vector<std::uint8_t> encodePng(int width, int height, int colourType,
                                           const std::vector<std::uint8_t> &pixels) {
  using namespace png_detail;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * (colourType == 6 ? 4 : 1);
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0); // no filter
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes);
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
  }
  std::vector<std::uint8_t> z = {0x78, 0x01};
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    z.push_back(at + n >= raw.size() ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n & 0xFF));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
    z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    if (raw.empty())
      break;
  }
  put32(z, (b << 16) | a);

  std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  put32(header, static_cast<std::uint32_t>(width));
  put32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, static_cast<std::uint8_t>(colourType), 0, 0, 0});
  chunk(file, "IHDR", header);
  chunk(file, "IDAT", z);
  chunk(file, "IEND", {});
  return file;
}

inline bool writePngFile(const std::string &path, const std::vector<std::uint8_t> &png) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

inline bool writeRgbaPng(const std::string &path, int width, int height,
                         const std::vector<std::uint8_t> &rgba) {
  return writePngFile(path, encodePng(width, height, 6, rgba));
}
