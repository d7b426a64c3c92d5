// The program started as its entry starts it, on a virtual clock, with an emulated MPU-401
// whose MIDI out records every byte; torn down after each test.
#pragma once

#include "generation/data_model.h"
#include "generation/dialog_services.h"
#include "platform/audio/sound_event.h"
#include "platform/clock/virtual_clock.h"
#include "platform/ports/mpu401_device.h"
#include "platform/ports/port_bus.h"
#include "platform/window/window_probes.h"
#include "shell/display_metrics.h"
#include "shell/flow_and_scoring.h"
#include "shell/main_window.h"
#include "shell/start_up.h"
#include "sound/sound_settings.h"
#include "tests/platform/window/window_test_support.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

inline VirtualClock virtualClock;

inline bool waitCursorShown() {
  return QApplication::overrideCursor() != nullptr &&
         QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

// Keeps every sound event, and whether the wait cursor was on screen when it was made;
// watch, when set, looks at the program as each event is made.
class WatchingSink final : public SoundEventSink {
public:
  std::vector<SoundEvent> events;
  std::vector<bool> underWaitCursor;
  std::function<void()> watch;
  bool hasMidi = true;

  void post(const SoundEvent &event) override {
    events.push_back(event);
    underWaitCursor.push_back(waitCursorShown());
    if (watch)
      watch();
  }
  bool midiAvailable() const override { return hasMidi; }
};

class ProgramFixture : public testing::Test {
protected:
  static void SetUpTestSuite() {
    programClock = &virtualClock;
    // The classes live as long as the process, as a first copy's do.
    static const bool defined = defineWindowClasses(testInstance());
    ASSERT_TRUE(defined);
  }

  // Starts the program as the entry does, with an MPU-401 that answers when midi is true.
  void start(bool midi) {
    resetProgramState();
    sink.hasMidi = midi;
    mpu = std::make_unique<Mpu401Device>(virtualClock, sink);
    portBus.attach(Mpu401Device::dataPort, Mpu401Device::statusPort, *mpu);
    main = initInstance(testInstance(), SW_SHOWNORMAL);
    ASSERT_NE(main, nullptr);
    widgetOf(main)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(widgetOf(main)));
    pump();
  }

  void TearDown() override {
    if (widgetOf(main) != nullptr) {
      DestroyWindow(main);
      pump();
    }
    portBus.detachAll();
  }

  // The program's loop body until nothing is left; false once the loop has ended.
  bool pump(int *exitCode = nullptr) { return pumpMessages(main, accelerators, exitCode); }

  void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(clientOf(main), key, modifiers);
    pump();
  }

  WatchingSink sink;
  std::unique_ptr<Mpu401Device> mpu;
  HWND main = nullptr;
};
