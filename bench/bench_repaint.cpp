// The main window's repaint under Qt's offscreen platform, at two window sizes: the six
// examples drawn anew and the window put on screen as Again does it, with a new test each
// time (what changed is painted) or the same one (nothing on screen changes); and the whole
// window painted from its drawings, every pixel, as when it is uncovered.
#include "generation/data_model.h"
#include "generation/generator.h"
#include "generation/random_source.h"
#include "platform/clock/virtual_clock.h"
#include "platform/window/window.h"
#include "platform/window/window_probes.h"
#include "shell/main_window.h"
#include "shell/start_up.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

VirtualClock virtualClock;
HWND mainWindow = nullptr;
TestSet tests[2];

void pump() {
  MSG message;
  while (PeekMessage(&message))
    DispatchMessage(&message);
}

void startProgram() {
  programClock = &virtualClock;
  HINSTANCE instance = openModule(&programResources);
  defineWindowClasses(instance);
  mainWindow = initInstance(instance, SW_SHOWNORMAL);
  pump();
  // Four columns of three voices under a key signature: the most there is to draw.
  testOptions.noteCount = 4;
  testOptions.voiceCount = 3;
  testOptions.accidentalRange = 7;
  ProgramRandom random(7);
  for (TestSet &test : tests) {
    while (!generateTest(random)) {
    }
    test = testSet;
  }
}

void sizeWindow(const benchmark::State &state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  MoveWindow(mainWindow, 0, 0, width, height + GetSystemMetrics(SM_CYCAPTION), true);
  pump();
}

// Args: the window's width and height.
void BM_RepaintWithANewTest(benchmark::State &state) {
  sizeWindow(state);
  int next = 0;
  for (auto _ : state) {
    testSet = tests[next];
    next = 1 - next;
    InvalidateRect(mainWindow, nullptr, false);
    UpdateWindow(mainWindow);
  }
}

void BM_RepaintTheSameTest(benchmark::State &state) {
  sizeWindow(state);
  testSet = tests[0];
  for (auto _ : state) {
    InvalidateRect(mainWindow, nullptr, false);
    UpdateWindow(mainWindow);
  }
}

// The whole client area with every control in it marked for painting, then put on screen
// in one frame.
void BM_PaintTheWholeWindow(benchmark::State &state) {
  sizeWindow(state);
  for (auto _ : state) {
    clientOf(mainWindow)->update();
    UpdateWindow(mainWindow);
  }
}

BENCHMARK(BM_RepaintWithANewTest)
    ->Args({1280, 800})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RepaintTheSameTest)
    ->Args({1280, 800})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PaintTheWholeWindow)
    ->Args({1280, 800})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  startWindowSystem(argc, argv);
  startProgram();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DestroyWindow(mainWindow);
  pump();
  stopWindowSystem();
  return 0;
}
