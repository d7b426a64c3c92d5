/*
 * Encodes a buffer of 8-bit pixels as a PNG held in memory. encodePng works out the colour type
 * and row length from the pixel kind, checks its input and passes it to encodeInto, which takes
 * libpng through its required order: header, rows, end. libpng delivers its output to appendBytes,
 * which extends the caller's vector, so no file is opened on disk.
 */
#include "resources/glyphs/png_writer.h"

#include <png.h>

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto *out = static_cast<std::vector<std::uint8_t> *>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void noFlush(png_structp) {}

// libpng reports an error by a long jump back here; only plain values live in this frame,
// so nothing is skipped that would need destroying.
bool encodeInto(std::vector<std::uint8_t> *out, int width, int height, int colourType,
                std::size_t rowBytes, const std::uint8_t *pixels) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png)
    return false;
  png_infop info = png_create_info_struct(png);
  // setjmp gives 0 on the first pass and non-zero when libpng jumps back, so this one branch frees
  // the structures both after a failed allocation and after an error in any later libpng call.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, appendBytes, noFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, pixels + static_cast<std::size_t>(y) * rowBytes);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

} // namespace

std::vector<std::uint8_t> encodePng(int width, int height, PngPixels kind,
                                    const std::vector<std::uint8_t> &pixels) {
  const int colourType = kind == PngPixels::rgba ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_GRAY;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * (kind == PngPixels::rgba ? 4 : 1);
  std::vector<std::uint8_t> file;
  // The tests run left to right, so the pixels are read only once the buffer is known to hold
  // every row: 16 x 16 rgba has rows of 64 bytes and needs 1024. Clearing also drops the bytes
  // already written when an error comes midway.
  if (width <= 0 || height <= 0 || pixels.size() < rowBytes * static_cast<std::size_t>(height) ||
      !encodeInto(&file, width, height, colourType, rowBytes, pixels.data()))
    file.clear();
  return file;
}
