// The main window's whole repaint under Qt's offscreen platform: the six examples of a busy
// test drawn anew and the window put on screen, as Again does it.
#include "generation/data_model.h"
#include "generation/generator.h"
#include "generation/random_source.h"
#include "platform/clock/virtual_clock.h"
#include "platform/window/window.h"
#include "shell/main_window.h"
#include "shell/start_up.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

VirtualClock virtualClock;
HWND mainWindow = nullptr;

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
  while (!generateTest(random)) {
  }
}

// Args: the window's width and height.
void BM_RepaintMainWindow(benchmark::State &state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  MoveWindow(mainWindow, 0, 0, width, height + GetSystemMetrics(SM_CYCAPTION), true);
  pump();
  for (auto _ : state) {
    InvalidateRect(mainWindow, nullptr, false);
    UpdateWindow(mainWindow);
  }
}
BENCHMARK(BM_RepaintMainWindow)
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
