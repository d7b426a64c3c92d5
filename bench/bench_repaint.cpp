// The main window's repaint under Qt's offscreen platform, at two window sizes: the six
// examples drawn anew and the window put on screen as Again does it, with a new test each
// time (what changed is painted) or the same one (nothing on screen changes); and the whole
// window painted from its drawings, every pixel, as when it is uncovered. On an X display
// (QT_QPA_PLATFORM=xcb) the whole window is also timed until the X server has the frame.
#include "generation/data_model.h"
#include "generation/generator.h"
#include "generation/random_source.h"
#include "platform/clock/virtual_clock.h"
#include "platform/window/window.h"
#include "platform/window/window_probes.h"
#include "shell/main_window.h"
#include "shell/start_up.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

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

// Returns once the X server has handled every request sent before.
void roundTrip(xcb_connection_t *x) {
  std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
}

// The whole window painted and sent to the X server, until the server has taken the frame:
// each frame is timed whole, and none waits for the server to finish the one before.
void BM_PaintTheWholeWindowUntilTheServerHasIt(benchmark::State &state, xcb_connection_t *x) {
  sizeWindow(state);
  roundTrip(x);
  for (auto _ : state) {
    clientOf(mainWindow)->update();
    UpdateWindow(mainWindow);
    roundTrip(x);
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
  auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (QGuiApplication::platformName() == QLatin1String("xcb") && x11 != nullptr &&
      x11->connection() != nullptr)
    benchmark::RegisterBenchmark("BM_PaintTheWholeWindowUntilTheServerHasIt",
                                 BM_PaintTheWholeWindowUntilTheServerHasIt, x11->connection())
        ->Args({1280, 800})
        ->Args({3840, 2160})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DestroyWindow(mainWindow);
  pump();
  stopWindowSystem();
  return 0;
}
