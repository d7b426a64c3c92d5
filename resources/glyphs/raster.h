// A small supersampling rasteriser for the glyph and icon drawings: filled polygons,
// ellipses and pen strokes of varying width along smooth curves. Build-time only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

struct Point {
  double x = 0;
  double y = 0;
};

// A node of a pen stroke: where the pen passes and how wide it is there.
struct PenNode {
  double x = 0;
  double y = 0;
  double width = 0;
};

// Coverage canvas: `factor` x `factor` samples per output pixel, each black or white.
class Canvas {
public:
  Canvas(int width, int height, int factor)
      : width_(width), height_(height), factor_(factor),
        samples_(static_cast<std::size_t>(width * factor) *
                     static_cast<std::size_t>(height * factor),
                 0) {}

  int width() const { return width_; }
  int height() const { return height_; }

  // Polygon in output pixel units, filled by the non-zero rule.
  void polygon(const std::vector<Point> &points, bool black) {
    const int sw = width_ * factor_, sh = height_ * factor_;
    for (int sy = 0; sy < sh; ++sy) {
      const double y = (sy + 0.5) / factor_;
      std::vector<std::pair<double, int>> crossings;
      for (std::size_t i = 0; i < points.size(); ++i) {
        const Point a = points[i], b = points[(i + 1) % points.size()];
        if ((a.y <= y) == (b.y <= y))
          continue;
        const double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
        crossings.push_back({x, a.y < b.y ? 1 : -1});
      }
      std::sort(crossings.begin(), crossings.end());
      int winding = 0;
      for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].second;
        if (winding == 0)
          continue;
        const int from =
            std::max(0, static_cast<int>(std::ceil(crossings[i].first * factor_ - 0.5)));
        const int to =
            std::min(sw - 1, static_cast<int>(std::floor(crossings[i + 1].first * factor_ - 0.5)));
        for (int sx = from; sx <= to; ++sx)
          set(sx, sy, black);
      }
    }
  }

  // Ellipse centred at (cx, cy) with half axes a, b, turned by angle (radians, clockwise on
  // screen since y grows downward).
  void ellipse(double cx, double cy, double a, double b, double angle, bool black) {
    std::vector<Point> points;
    for (int i = 0; i < 360; ++i) {
      const double t = i * M_PI / 180.0;
      const double x = a * std::cos(t), y = b * std::sin(t);
      points.push_back({cx + x * std::cos(angle) - y * std::sin(angle),
                        cy + x * std::sin(angle) + y * std::cos(angle)});
    }
    polygon(points, black);
  }

  // A round pen moved along a Catmull-Rom curve through the nodes, its width interpolated.
  void stroke(const std::vector<PenNode> &nodes, bool black) {
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
      const PenNode p0 = nodes[i == 0 ? 0 : i - 1], p1 = nodes[i], p2 = nodes[i + 1],
                    p3 = nodes[i + 2 < nodes.size() ? i + 2 : i + 1];
      const double length = std::hypot(p2.x - p1.x, p2.y - p1.y);
      const int steps = std::max(4, static_cast<int>(length * factor_ * 2));
      for (int s = 0; s <= steps; ++s) {
        const double t = static_cast<double>(s) / steps;
        const double x = catmullRom(p0.x, p1.x, p2.x, p3.x, t);
        const double y = catmullRom(p0.y, p1.y, p2.y, p3.y, t);
        const double w = p1.width + (p2.width - p1.width) * t;
        disc(x, y, w / 2, black);
      }
    }
  }

  void disc(double cx, double cy, double r, bool black) {
    const int sw = width_ * factor_, sh = height_ * factor_;
    const int y0 = std::max(0, static_cast<int>((cy - r) * factor_));
    const int y1 = std::min(sh - 1, static_cast<int>((cy + r) * factor_ + 1));
    const int x0 = std::max(0, static_cast<int>((cx - r) * factor_));
    const int x1 = std::min(sw - 1, static_cast<int>((cx + r) * factor_ + 1));
    for (int sy = y0; sy <= y1; ++sy)
      for (int sx = x0; sx <= x1; ++sx) {
        const double dx = (sx + 0.5) / factor_ - cx, dy = (sy + 0.5) / factor_ - cy;
        if (dx * dx + dy * dy <= r * r)
          set(sx, sy, black);
      }
  }

  // Share of black samples in an output pixel, 0 to 1.
  double coverage(int x, int y) const {
    int black = 0;
    for (int sy = 0; sy < factor_; ++sy)
      for (int sx = 0; sx < factor_; ++sx)
        black += samples_[static_cast<std::size_t>(y * factor_ + sy) *
                              static_cast<std::size_t>(width_ * factor_) +
                          static_cast<std::size_t>(x * factor_ + sx)];
    return static_cast<double>(black) / (factor_ * factor_);
  }

private:
  static double catmullRom(double p0, double p1, double p2, double p3, double t) {
    return 0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                  (-p0 + 3 * p1 - 3 * p2 + p3) * t * t * t);
  }

  void set(int sx, int sy, bool black) {
    samples_[static_cast<std::size_t>(sy) * static_cast<std::size_t>(width_ * factor_) +
             static_cast<std::size_t>(sx)] = black ? 1 : 0;
  }

  int width_, height_, factor_;
  std::vector<std::uint8_t> samples_;
};
