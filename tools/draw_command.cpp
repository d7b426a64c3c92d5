// aurelophon-tool draw: one example of a test, drawn as the main window would draw it.
#include "notation/draw_example.h"
#include "notation/drawing_objects.h"
#include "notation/layout.h"
#include "resources/glyphs/png_writer.h"
#include "resources/program_resources.h"
#include "tools/cli_options.h"
#include "tools/commands.h"
#include "tools/json_test_set.h"
#include "tools/tool_io.h"

#include "generation/data_model.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Succeeds only when the whole text is one number in 0.1..16, and leaves scale alone otherwise.
// For example "1.25" is taken, while "1.25x" fails because parsing stops before the end.
bool parseScale(const std::string &text, double &scale) {
  double parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // from_chars also accepts "nan", for which every ordering comparison is false. Written as
  // !(parsed >= 0.1) the lower bound refuses it; parsed < 0.1 would let it through.
  if (error != std::errc() || end != text.data() + text.size() || !(parsed >= 0.1) || parsed > 16)
    return false;
  scale = parsed;
  return true;
}

// The match is case-sensitive, so a name ending in .PNG does not count as .png.
bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// A binary PBM: black where the pixel is 0, eight pixels a byte, each row padded to a byte.
std::vector<std::uint8_t> encodePbm(int width, int height,
                                    const std::vector<std::uint8_t> &pixels) {
  const std::string header = "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
  std::vector<std::uint8_t> file(header.begin(), header.end());
  for (int y = 0; y < height; ++y)
    for (int x0 = 0; x0 < width; x0 += 8) {
      unsigned byte = 0;
      // The leftmost pixel goes into the highest bit. The test against width ends a row's last
      // byte early and leaves its padding bits 0, which is white: a row of 10 pixels takes two
      // bytes, the second using only 0x80 and 0x40.
      for (int b = 0; b < 8 && x0 + b < width; ++b)
        if (pixels[static_cast<std::size_t>(y * width + x0 + b)] == 0)
          byte |= 0x80u >> b;
      file.push_back(static_cast<std::uint8_t>(byte));
    }
  return file;
}

} // namespace

bool parseDrawArgs(std::span<const std::string_view> args, DrawArgs &d, int &status) {
  SubcommandOptions options("draw", "Draws one example of the test on standard input (as "
                                    "generate prints it) at the size the layout of a W x H main "
                                    "window gives it. Options not given keep their defaults.");
  options.windowSize(d.size);
  options.integer("--example", d.example, "which example", 0, 5, {}, Presence::required);
  // The ending also picks the encoder in drawCommand, which treats every name that is not .png as
  // PBM. A new format has to be added in both places.
  options.text("--out", d.out, "the image file", "FILE.png|FILE.pbm", Presence::required,
               [](const std::string &name) -> std::string {
                 return endsWith(name, ".png") || endsWith(name, ".pbm")
                            ? std::string()
                            : "the file name must end in .png or .pbm";
               });
  // The JSON of a test carries none of these three, so a test generated with values other than the
  // defaults needs them given again here. They go straight into the global testOptions.
  options.integer("--notes", testOptions.noteCount, "notes in an example", 2, 4);
  options.integer("--voices", testOptions.voiceCount, "voices", 1, 3);
  options.integer("--clef", testOptions.clef, "treble (0), alto (1) or bass (2)", 0, 2);
  options.flag("--focus", d.focus, "draws the focus frame too");
  options.text(
      "--scale", "the desktop's scale (font dpi / 96); rounded, the width of the lines (1)",
      "0.1..16", Presence::optional,
      [](const std::string &value) -> std::string {
        // The check parses into a throwaway variable just to judge the text; the store below
        // parses the accepted text again into d.scale.
        double scale = 0;
        return parseScale(value, scale) ? std::string()
                                        : "\"" + value + "\" is not a number in 0.1..16";
      },
      [&d](const std::string &value) { parseScale(value, d.scale); });
  return options.parse(args, status);
}

// Bad arguments, bad input and a window too small to draw in all end with status 2 before any
// drawing object is made. After that only encoding or writing the image can fail, with status 1.
int drawCommand(std::span<const std::string_view> args) {
  DrawArgs d;
  int status = 0;
  if (!parseDrawArgs(args, d, status))
    return status;
  std::string input, error;
  // The test is parsed only if the input could be read, and both calls report through the same
  // error string. Parsing limits numbers to 16 bits and no further, hence the separate range check
  // on the key signature.
  if (!readInput(stdin, input, error) || !readTestSetJson(input, error)) {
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
  const MainWindowLayout layout = computeLayout(d.size.width, d.size.height, d.size.lineHeight);
  // The first button's size serves for whichever example is asked for; its position is not needed,
  // as the image starts at 0,0.
  const int width = layout.exampleButtons[0].width, height = layout.exampleButtons[0].height;
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr,
                 "aurelophon-tool: a %d x %d window with line height %d leaves examples of "
                 "%d x %d pixels: nothing to draw\n",
                 d.size.width, d.size.height, d.size.lineHeight, width, height);
    return 2;
  }

  // The whole record is copied before lineWeight is set, since the copy would overwrite it. A
  // scale of 1.25 asks for the line weight at 120 dots per inch, and 1 for that at 96.
  staffMetrics = layout.staff;
  staffMetrics.lineWeight = lineWeightAt(static_cast<int>(std::lround(96 * d.scale)));
  makeDrawingObjects(openModule(&programResources));
  HDC windowDC = CreateSurfaceDC(nullptr, 0, 0);
  rebuildGlyphCache(windowDC);

  // One byte a pixel, starting white at 255. The drawing goes directly into this vector's storage,
  // so it must not be resized while buttonDC exists.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height), 255);
  HDC buttonDC = CreateSurfaceDC(pixels.data(), width, height);
  DRAWITEMSTRUCT request;
  // The example is chosen by control number: example 0 is 260 and example 5 is 265.
  request.CtlID = static_cast<std::uint16_t>(260 + d.example);
  request.itemAction = ODA_DRAWENTIRE;
  request.hDC = buttonDC;
  request.rcItem = {0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
  drawExample(&request);
  // The focus frame is a second request on the same surface, after the complete drawing, so it
  // lands on top of the example.
  if (d.focus) {
    request.itemAction = ODA_FOCUS;
    request.itemState = ODS_FOCUS;
    drawExample(&request);
  }

  DeleteDC(buttonDC);
  deleteDrawingObjects();
  DeleteDC(windowDC);

  const std::vector<std::uint8_t> file = endsWith(d.out, ".png")
                                             ? encodePng(width, height, PngPixels::grey, pixels)
                                             : encodePbm(width, height, pixels);
  // Only the PNG path can give an empty result, since a PBM has at least its header.
  if (file.empty()) {
    std::fprintf(stderr, "aurelophon-tool: cannot encode %s\n", d.out.c_str());
    return 1;
  }
  if (!writeFile(d.out, file, error)) {
    std::fprintf(stderr, "aurelophon-tool: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
