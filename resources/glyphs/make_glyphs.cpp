// Draws the seven glyph images and the program icon from the outlines below.
// make_glyphs OUT_DIR writes OUT_DIR/glyph_images_data.cpp (1-bit images as C++ arrays) and
// OUT_DIR/icon_images.cpp with OUT_DIR/aurel-N.png for the icon sizes and OUT_DIR/aurel.svg;
// with --preview it also writes a PGM per glyph.
#include "resources/glyphs/png_writer.h"
#include "resources/glyphs/raster.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

namespace {

// The images are four times the size of the reference frames that the outlines use.
constexpr int scale = 4;

// Outlines are written in the reference frame of each image; `unit` turns that frame's
// units (pixels or staff spaces) into image pixels.
struct Pen {
  Canvas &canvas;
  double unit;
  double originY = 0; // for frames counted upward from a staff line
  bool upward = false;

  Point at(double x, double y) const { return {x * unit, (upward ? originY - y : y) * unit}; }
  void polygon(std::initializer_list<Point> points, bool black = true) const {
    std::vector<Point> scaled;
    for (const Point &p : points)
      scaled.push_back(at(p.x, p.y));
    canvas.polygon(scaled, black);
  }
  void rect(double x0, double y0, double x1, double y1) const {
    polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
  }
  void stroke(std::initializer_list<PenNode> nodes, bool black = true) const {
    std::vector<PenNode> scaled;
    for (const PenNode &n : nodes) {
      const Point p = at(n.x, n.y);
      scaled.push_back({p.x, p.y, n.width * unit});
    }
    canvas.stroke(scaled, black);
  }
  void disc(double x, double y, double r) const {
    const Point p = at(x, y);
    canvas.disc(p.x, p.y, r * unit, true);
  }
};

struct Image {
  const char *name;
  int width; // reference frame size; the image is `scale` times larger
  int height;
  void (*draw)(Canvas &);
};

// A filled oval tilted up to the right, touching all four edges (frame 32 x 32): a
// slightly squared oval turned by 20 degrees, then stretched to fill the frame.
void drawFullNote(Canvas &c) {
  const double size = c.width(), angle = -20 * M_PI / 180, exponent = 2.4;
  std::vector<Point> points;
  double left = 0, right = 0, top = 0, bottom = 0;
  for (int i = 0; i < 720; ++i) {
    const double t = i * M_PI / 360, ct = std::cos(t), st = std::sin(t);
    const double x = 1.32 * std::copysign(std::pow(std::abs(ct), 2 / exponent), ct);
    const double y = std::copysign(std::pow(std::abs(st), 2 / exponent), st);
    const Point p{x * std::cos(angle) - y * std::sin(angle),
                  x * std::sin(angle) + y * std::cos(angle)};
    left = std::min(left, p.x), right = std::max(right, p.x);
    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    points.push_back(p);
  }
  for (Point &p : points)
    p = {(p.x - left) / (right - left) * size, (p.y - top) / (bottom - top) * size};
  c.polygon(points, true);
}

// Frame 32 x 64: two thin strokes and two thick bars rising to the right, overhanging
// both strokes, centred on row 30.5 like the natural. The strokes sit where, shrunk to 5
// to 10 columns, each mostly falls into one column of its own, so that the sign stays open
// at the smallest staff sizes.
void drawSharp(Canvas &c) {
  const Pen p{c, scale};
  p.rect(6.5, 3, 9, 61);
  p.rect(22.9, 0, 25.5, 58);
  p.polygon({{0, 21 - 4.25}, {32, 14 - 4.25}, {32, 14 + 4.25}, {0, 21 + 4.25}});
  p.polygon({{0, 47 - 4.25}, {32, 40 - 4.25}, {32, 40 + 4.25}, {0, 47 + 4.25}});
}

// Frame 32 x 64: a stroke at the left edge over the full height, the bowl on rows 27-63.
void drawFlat(Canvas &c) {
  const Pen p{c, scale};
  p.stroke({{5, 38, 3},
            {11, 31.5, 3.5},
            {19, 28.8, 3.5},
            {25.5, 31.5, 5},
            {27, 38, 7},
            {24, 46, 7},
            {16, 54.5, 5},
            {6, 61.5, 3}});
  p.rect(0, 0, 6, 64);
}

// Frame 32 x 64: left stroke from the top to row 47, right stroke from row 14 down, in the
// columns of the sharp's strokes; the bars end where the strokes do.
void drawNatural(Canvas &c) {
  const Pen p{c, scale};
  p.rect(2, 0, 4.5, 47);
  p.rect(22.9, 14, 25.5, 64);
  p.polygon({{2, 22 - 4}, {25.5, 18 - 4}, {25.5, 18 + 4}, {2, 22 + 4}});
  p.polygon({{2, 43 - 4}, {25.5, 39 - 4}, {25.5, 39 + 4}, {2, 43 + 4}});
}

// Frame 33 x 89, eight staff spaces high; counted in spaces upward from the G line, which
// lies five spaces below the top.
void drawTreble(Canvas &c) {
  const double space = 89.0 / 8 * scale;
  const Pen p{c, space, 5, true};
  // The curl round the G line, from its inner end outward, then up to the top loop.
  p.stroke({{1.74, 0.10, 0.14},  {1.64, 0.44, 0.16},  {1.30, 0.62, 0.20},  {0.74, 0.44, 0.38},
            {0.38, -0.05, 0.53}, {0.52, -0.74, 0.38}, {1.10, -1.10, 0.19}, {1.88, -1.00, 0.26},
            {2.45, -0.48, 0.46}, {2.58, 0.14, 0.48},  {2.26, 0.84, 0.34},  {1.55, 1.24, 0.22},
            {0.96, 1.78, 0.31},  {0.62, 2.50, 0.38},  {0.70, 3.28, 0.34},  {1.10, 3.98, 0.24},
            {1.58, 4.46, 0.18},  {1.90, 4.18, 0.20},  {1.86, 3.55, 0.24},  {1.42, 2.95, 0.24},
            {1.30, 2.20, 0.20}});
  // The stem down through the curl to the hook below the staff.
  p.stroke({{1.30, 2.20, 0.19},
            {1.45, 0.80, 0.19},
            {1.62, -0.80, 0.19},
            {1.72, -1.90, 0.19},
            {1.60, -2.38, 0.18},
            {1.25, -2.58, 0.17},
            {0.95, -2.44, 0.14}});
  p.disc(0.98, -2.16, 0.34);
}

// Frame 32 x 64, the staff's four spaces; the middle line at mid-height.
void drawAlto(Canvas &c) {
  const double space = 64.0 / 4 * scale;
  const Pen p{c, space};
  // The gap between the bars is wide enough to keep a white column at the smallest sizes.
  p.rect(0, 0, 0.47, 4);
  p.rect(0.72, 0, 0.83, 4);
  for (int half = 0; half < 2; ++half) {
    // The lower half mirrors the upper one about the middle line.
    const auto y = [half](double v) { return half == 0 ? v : 4 - v; };
    p.stroke({{0.80, y(2.0), 0.07},
              {0.98, y(1.62), 0.12},
              {1.22, y(1.38), 0.14},
              {1.55, y(1.30), 0.20},
              {1.78, y(0.90), 0.32},
              {1.70, y(0.35), 0.24},
              {1.40, y(0.08), 0.12},
              {1.10, y(0.22), 0.09}});
    p.disc(1.12, y(0.50), 0.28);
  }
}

// Frame 31 x 34, the staff's four spaces; the F line one space below the top.
void drawBass(Canvas &c) {
  const double space = 34.0 / 4 * scale;
  const Pen p{c, space};
  p.disc(0.64, 1.02, 0.48);
  p.stroke({{0.45, 0.72, 0.17},
            {0.85, 0.22, 0.16},
            {1.55, 0.10, 0.22},
            {2.15, 0.50, 0.41},
            {2.32, 1.20, 0.50},
            {2.10, 2.02, 0.46},
            {1.55, 2.78, 0.31},
            {0.85, 3.38, 0.18},
            {0.15, 3.82, 0.08}});
  p.disc(3.05, 0.52, 0.22);
  p.disc(3.05, 1.48, 0.22);
}

constexpr int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

constexpr Image images[] = {
    {"FullNote", 32, 32, drawFullNote}, {"Sharp", 32, 64, drawSharp},   {"Flat", 32, 64, drawFlat},
    {"Natural", 32, 64, drawNatural},   {"Treble", 33, 89, drawTreble}, {"Alto", 32, 64, drawAlto},
    {"Bass", 31, 34, drawBass},
};

// The icon in a 32 x 32 frame: a white staff of five black lines, a low red head with its
// stem up and a higher one with its stem down; transparent above and below the staff. Each
// ink is laid over the ones before it: paper, then black, then red.
enum class Ink { Paper, Black, Red };

struct IconBox {
  Ink ink;
  int x0, y0, x1, y1;
};

constexpr IconBox iconBoxes[] = {
    {Ink::Paper, 0, 8, 32, 25},   // the staff's ground
    {Ink::Black, 0, 8, 32, 9},    // top line
    {Ink::Black, 0, 12, 32, 13},  // second line
    {Ink::Black, 0, 16, 32, 17},  // middle line
    {Ink::Black, 0, 20, 32, 21},  // fourth line
    {Ink::Black, 0, 24, 32, 25},  // bottom line
    {Ink::Red, 7, 17, 12, 22},    // low head, in the lowest space but one
    {Ink::Black, 11, 3, 12, 17},  // its stem up from the right edge
    {Ink::Red, 19, 9, 24, 14},    // higher head
    {Ink::Black, 19, 14, 20, 29}, // its stem down from the left edge
};

std::vector<std::uint8_t> drawIcon(int size) {
  const double u = size / 32.0;
  const int factor = 8;
  Canvas staffArea(size, size, factor), black(size, size, factor), red(size, size, factor);
  // Edges on whole pixels, at least one pixel apart, keep every size crisp.
  for (const IconBox &b : iconBoxes) {
    Canvas &c = b.ink == Ink::Paper ? staffArea : b.ink == Ink::Black ? black : red;
    const double left = std::round(b.x0 * u), top = std::round(b.y0 * u);
    const double right = std::max(left + 1, std::round(b.x1 * u));
    const double bottom = std::max(top + 1, std::round(b.y1 * u));
    c.polygon({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, true);
  }
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double white = staffArea.coverage(x, y), ink = black.coverage(x, y),
                   head = red.coverage(x, y);
      const double alpha = std::min(1.0, std::max({white, ink, head}));
      const double r = head + (1 - head) * (1 - ink) * (white > 0 ? 1 : 0);
      const double g = (1 - head) * (1 - ink) * (white > 0 ? 1 : 0);
      std::uint8_t *px = &rgba[static_cast<std::size_t>((y * size + x) * 4)];
      px[0] = static_cast<std::uint8_t>(std::lround(255 * std::min(1.0, r)));
      px[1] = static_cast<std::uint8_t>(std::lround(255 * g));
      px[2] = px[1];
      px[3] = static_cast<std::uint8_t>(std::lround(255 * alpha));
    }
  return rgba;
}

// The same boxes as a scalable picture, one path for each ink in the order they are laid.
bool writeIconSvg(const std::string &path) {
  std::ofstream out(path);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
         "viewBox=\"0 0 32 32\" shape-rendering=\"crispEdges\">\n";
  const std::pair<Ink, const char *> inks[] = {
      {Ink::Paper, "#ffffff"}, {Ink::Black, "#000000"}, {Ink::Red, "#ff0000"}};
  for (const auto &[ink, colour] : inks) {
    out << "  <path fill=\"" << colour << "\" d=\"";
    for (const IconBox &b : iconBoxes)
      if (b.ink == ink)
        out << "M" << b.x0 << " " << b.y0 << "H" << b.x1 << "V" << b.y1 << "H" << b.x0 << "Z";
    out << "\"/>\n";
  }
  out << "</svg>\n";
  return static_cast<bool>(out);
}

bool writeGlyphSource(const std::string &path, bool preview, const std::string &dir) {
  std::ofstream out(path);
  out << "// Made by make_glyphs from its outlines; rows of 1-bit pixels, most significant bit\n"
         "// first, 1 black.\n#include \"resources/glyphs/glyph_images.h\"\n\nnamespace {\n";
  for (const Image &image : images) {
    const int w = image.width * scale, h = image.height * scale;
    Canvas canvas(w, h, 3);
    image.draw(canvas);
    out << "const std::uint8_t " << image.name << "Bits[] = {";
    std::ofstream pgm;
    if (preview) {
      pgm.open(dir + "/" + image.name + ".pgm", std::ios::binary);
      pgm << "P5\n" << w << " " << h << "\n255\n";
    }
    int count = 0;
    for (int y = 0; y < h; ++y)
      for (int x0 = 0; x0 < w; x0 += 8) {
        unsigned byte = 0;
        for (int b = 0; b < 8; ++b) {
          const bool ink = x0 + b < w && canvas.coverage(x0 + b, y) >= 0.5;
          byte |= (ink ? 1u : 0u) << (7 - b);
          if (preview && x0 + b < w)
            pgm.put(static_cast<char>(ink ? 0 : 255));
        }
        out << (count++ % 16 == 0 ? "\n    " : " ") << byte << ",";
      }
    out << "\n};\n";
  }
  out << "} // namespace\n\nconst GlyphImage glyphImages[glyphImageCount] = {\n";
  for (const Image &image : images)
    out << "    {\"" << image.name << "\", " << image.width * scale << ", " << image.height * scale
        << ", " << image.name << "Bits},\n";
  out << "};\n";
  return static_cast<bool>(out);
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fputs("usage: make_glyphs OUT_DIR [--preview]\n", stderr);
    return 2;
  }
  const std::string dir = argv[1];
  const bool preview = argc > 2 && std::string(argv[2]) == "--preview";
  if (!writeGlyphSource(dir + "/glyph_images_data.cpp", preview, dir)) {
    std::fprintf(stderr, "make_glyphs: cannot write %s/glyph_images_data.cpp\n", dir.c_str());
    return 1;
  }
  std::ofstream icons(dir + "/icon_images.cpp");
  icons << "// Made by make_glyphs: the icon aurel as PNG files.\n"
           "#include \"resources/glyphs/glyph_images.h\"\n\nnamespace {\n";
  for (const int size : iconSizes) {
    const std::vector<std::uint8_t> png = encodePng(size, size, PngPixels::rgba, drawIcon(size));
    const std::string path = dir + "/aurel-" + std::to_string(size) + ".png";
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char *>(png.data()),
               static_cast<std::streamsize>(png.size()));
    file.close();
    if (png.empty() || !file) {
      std::fprintf(stderr, "make_glyphs: cannot write %s\n", path.c_str());
      return 1;
    }
    icons << "const std::uint8_t aurel" << size << "[] = {";
    for (std::size_t i = 0; i < png.size(); ++i)
      icons << (i % 20 == 0 ? "\n    " : " ") << static_cast<unsigned>(png[i]) << ",";
    icons << "\n};\n";
  }
  icons << "} // namespace\n\nconst IconImage aurelIcons[aurelIconCount] = {\n";
  for (const int size : iconSizes)
    icons << "    {" << size << ", aurel" << size << ", sizeof aurel" << size << "},\n";
  icons << "};\n";
  if (!writeIconSvg(dir + "/aurel.svg")) {
    std::fprintf(stderr, "make_glyphs: cannot write %s/aurel.svg\n", dir.c_str());
    return 1;
  }
  if (!icons) {
    std::fprintf(stderr, "make_glyphs: cannot write %s/icon_images.cpp\n", dir.c_str());
    return 1;
  }
  return 0;
}
