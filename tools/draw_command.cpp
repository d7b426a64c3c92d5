// aurelophon-tool draw: one example of a test, drawn as the main window would draw it.
#include "notation/draw_example.h"
#include "notation/layout.h"
#include "resources/glyphs/glyph_images.h"
#include "resources/glyphs/png_writer.h"
#include "tools/args.h"
#include "tools/commands.h"
#include "tools/test_set_json.h"
#include "tools/window_size_args.h"

#include "generation/test_data.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

// The tool stands in for the main window, which keeps the focus frame's pen.
HPEN dottedPen = nullptr;

namespace {

constexpr const char *drawUsage =
    "usage: aurelophon-tool draw --width W --height H --line-height L --example 0..5\n"
    "                            --out FILE(.png|.pbm) [--notes 2|3|4] [--voices 1|2|3]\n"
    "                            [--clef 0|1|2] [--focus]   < test.json\n"
    "Draws example E of the test on standard input (as generate prints it) at the size the\n"
    "layout of a W x H main window gives it. Options not given keep their defaults (2, 1, 0).\n";

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool writeImage(const std::string &path, int width, int height,
                const std::vector<std::uint8_t> &pixels) {
  if (endsWith(path, ".png"))
    return writePngFile(path, encodePng(width, height, 0, pixels));
  std::ofstream out(path, std::ios::binary);
  out << "P4\n" << width << " " << height << "\n";
  for (int y = 0; y < height; ++y)
    for (int x0 = 0; x0 < width; x0 += 8) {
      unsigned byte = 0;
      for (int b = 0; b < 8 && x0 + b < width; ++b)
        if (pixels[static_cast<std::size_t>(y * width + x0 + b)] == 0)
          byte |= 0x80u >> b;
      out.put(static_cast<char>(byte));
    }
  return static_cast<bool>(out);
}

struct DrawArgs {
  long size[3] = {};
  bool seen[3] = {};
  long example = -1;
  std::string out;
  bool focus = false;
};

bool parseDrawArgs(std::span<const std::string_view> args, DrawArgs &d, std::string &error) {
  struct OptionFlag {
    std::string_view flag;
    std::int16_t TestOptions::*field;
    long lo, hi;
  };
  static const OptionFlag optionFlags[] = {{"--notes", &TestOptions::noteCount, 2, 4},
                                           {"--voices", &TestOptions::voiceCount, 1, 3},
                                           {"--clef", &TestOptions::clef, 0, 2}};
  for (std::size_t at = 0; at < args.size();) {
    const std::string_view a = args[at];
    const bool hasValue = at + 1 < args.size();
    if (a == "--focus") {
      d.focus = true;
      ++at;
      continue;
    }
    if (a == "--example") {
      if (!hasValue || !parseInteger(args[at + 1], 0, 5, d.example)) {
        error = "--example needs an integer in 0..5";
        return false;
      }
      at += 2;
      continue;
    }
    if (a == "--out") {
      if (!hasValue || !(endsWith(args[at + 1], ".png") || endsWith(args[at + 1], ".pbm"))) {
        error = "--out needs a file name ending in .png or .pbm";
        return false;
      }
      d.out = std::string(args[at + 1]);
      at += 2;
      continue;
    }
    bool matched = false;
    for (const OptionFlag &o : optionFlags) {
      if (a != o.flag)
        continue;
      long value = 0;
      if (!hasValue || !parseInteger(args[at + 1], o.lo, o.hi, value)) {
        error = std::string(o.flag) + " needs an integer in " + std::to_string(o.lo) + ".." +
                std::to_string(o.hi);
        return false;
      }
      testOptions.*o.field = static_cast<std::int16_t>(value);
      at += 2;
      matched = true;
    }
    if (!matched && !parseWindowSize(args, at, d.size, d.seen, error))
      return false;
  }
  if (!d.seen[0] || !d.seen[1] || !d.seen[2] || d.example < 0 || d.out.empty()) {
    error = "--width, --height, --line-height, --example and --out are all needed";
    return false;
  }
  return true;
}

} // namespace

int drawCommand(std::span<const std::string_view> args) {
  DrawArgs d;
  std::string error;
  if (!parseDrawArgs(args, d, error))
    return usageError(drawUsage, error);
  const std::string input{std::istreambuf_iterator<char>(std::cin),
                          std::istreambuf_iterator<char>()};
  if (!readTestSetJson(input, error)) {
    std::fprintf(stderr, "aurelophon-tool: the test on standard input: %s\n", error.c_str());
    return 2;
  }
  // The key signature indexes the seven-entry tables of signs.
  if (testSet.keySignature < -7 || testSet.keySignature > 7) {
    std::fprintf(stderr,
                 "aurelophon-tool: the test on standard input: keySignature %d is not within "
                 "-7..7\n",
                 testSet.keySignature);
    return 2;
  }
  const MainWindowLayout layout =
      computeLayout(static_cast<std::int16_t>(d.size[0]), static_cast<std::int16_t>(d.size[1]),
                    static_cast<std::int16_t>(d.size[2]));
  const int width = layout.exampleButtons[0].width, height = layout.exampleButtons[0].height;
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr,
                 "aurelophon-tool: a %ld x %ld window with line height %ld leaves examples of "
                 "%d x %d pixels: nothing to draw\n",
                 d.size[0], d.size[1], d.size[2], width, height);
    return 2;
  }

  staffMetrics = layout.staff;
  for (int g = 0; g < glyphCount; ++g)
    glyphSources[g] = loadGlyphBitmap(glyphSourceNames[g]);
  HDC windowDC = CreateSurfaceDC(nullptr, 0, 0);
  rebuildGlyphCache(windowDC);
  dottedPen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));

  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height), 255);
  HDC buttonDC = CreateSurfaceDC(pixels.data(), width, height);
  DRAWITEMSTRUCT request;
  request.CtlID = static_cast<std::uint16_t>(260 + d.example);
  request.itemAction = ODA_DRAWENTIRE;
  request.hDC = buttonDC;
  request.rcItem = {0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
  drawExample(&request);
  if (d.focus) {
    request.itemAction = ODA_FOCUS;
    request.itemState = ODS_FOCUS;
    drawExample(&request);
  }

  DeleteDC(buttonDC);
  DeleteObject(dottedPen);
  deleteGlyphCache();
  DeleteDC(windowDC);
  for (HBITMAP &source : glyphSources)
    DeleteObject(source);

  if (!writeImage(d.out, width, height, pixels)) {
    std::fprintf(stderr, "aurelophon-tool: cannot write %s\n", d.out.c_str());
    return 1;
  }
  return 0;
}
