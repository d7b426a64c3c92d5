// Drawing costs: rebuilding the glyph cache for a window size, and drawing one example.
#include "generation/data_model.h"
#include "notation/draw_example.h"
#include "notation/drawing_objects.h"
#include "notation/layout.h"
#include "resources/program_resources.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Holds the drawing objects and glyph cache for one window size, from construction to the end of
// the scope.
struct Glyphs {
  HDC windowDC = CreateSurfaceDC(nullptr, 0, 0);
  Glyphs(std::int16_t w, std::int16_t h) {
    makeDrawingObjects(openModule(&programResources));
    // rebuildGlyphCache is handed no size, so the staff metrics for this window have to be in
    // place before the call.
    staffMetrics = computeLayout(w, h, 16).staff;
    rebuildGlyphCache(windowDC);
  }
  ~Glyphs() {
    deleteDrawingObjects();
    DeleteDC(windowDC);
  }
};

void BM_RebuildGlyphCache(benchmark::State &state) {
  const auto w = static_cast<std::int16_t>(state.range(0));
  const auto h = static_cast<std::int16_t>(state.range(1));
  Glyphs glyphs(w, h);
  // The constructor has already filled the cache once, so each timed pass replaces an existing
  // cache.
  for (auto _ : state)
    rebuildGlyphCache(glyphs.windowDC);
}
BENCHMARK(BM_RebuildGlyphCache)->Args({640, 400})->Args({1280, 800})->Args({1920, 1080})->Args({3840, 2100});

// Three voices, four columns, every note with an accidental, seven sharps.
void BM_DrawWholeExample(benchmark::State &state) {
  const auto w = static_cast<std::int16_t>(state.range(0));
  const auto h = static_cast<std::int16_t>(state.range(1));
  Glyphs glyphs(w, h);
  // drawExample takes only the request, so the music reaches it through these globals.
  testOptions.noteCount = 4;
  testOptions.voiceCount = 3;
  testSet.keySignature = 7;
  testSet.keySignatureX = 15;
  const std::int16_t columns[4] = {43, 58, 72, 86};
  for (int j = 0; j < 4; ++j) {
    testSet.columnX[j] = columns[j];
    for (int v = 0; v < 3; ++v) {
      testSet.exampleSteps[0][j][v] = static_cast<StaffStep>(6 - v - j);
      // The remainder is 0 to 2, so the value cycles through 1 to 3 and is never 0: voice 2 in
      // column 3 gives 1 + 5 % 3 = 3.
      testSet.exampleAccidentals[0][j][v] = static_cast<Accidental>(1 + (v + j) % 3);
    }
  }
  const MainWindowLayout layout = computeLayout(w, h, 16);
  const int width = layout.exampleButtons[0].width, height = layout.exampleButtons[0].height;
  // One byte per pixel; the surface draws into this buffer, which must outlive dc.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height), 255);
  HDC dc = CreateSurfaceDC(pixels.data(), width, height);
  DRAWITEMSTRUCT request;
  request.CtlID = 260;
  request.itemAction = ODA_DRAWENTIRE;
  request.hDC = dc;
  // The surface is just the button, so its rectangle starts at 0, 0.
  request.rcItem = {0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
  for (auto _ : state) {
    drawExample(&request);
    benchmark::DoNotOptimize(pixels.data());
  }
  DeleteDC(dc);
}
BENCHMARK(BM_DrawWholeExample)->Args({640, 400})->Args({1280, 800})->Args({1920, 1080})->Args({3840, 2100});

} // namespace
