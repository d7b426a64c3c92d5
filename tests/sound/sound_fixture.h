// The sound logic on a virtual clock, with a scripted device on the ports it drives.
#pragma once

#include "generation/data_model.h"
#include "platform/clock/virtual_clock.h"
#include "platform/ports/port_bus.h"
#include "platform/ports/scripted_device.h"
#include "resources/program_resources.h"
#include "sound/delay_timer.h"
#include "sound/pitch_table.h"
#include "sound/sound_settings.h"

#include <gtest/gtest.h>

#include <vector>

using Access = ScriptedDevice::Access;

struct SoundFixture : ::testing::Test {
  VirtualClock clock;
  ScriptedDevice device;

  void SetUp() override {
    soundSettings = SoundSettings{};
    testOptions = TestOptions{};
    testSet = TestSet{};
    programClock = &clock;
    programModule = openModule(&programResources);
    portBus.detachAll();
    portBus.attach(0x42, 0x43, device);
    portBus.attach(0x61, 0x61, device);
    portBus.attach(0x330, 0x331, device);
    calibrateDelay();
    buildPitchTable();
  }
  void TearDown() override {
    portBus.detachAll();
    programClock = nullptr;
  }

  // The writes to port, in order.
  std::vector<Access> writesTo(std::uint16_t port) const {
    std::vector<Access> result;
    for (const Access &a : device.writes())
      if (a.port == port)
        result.push_back(a);
    return result;
  }
};

// A status port that is ready and holds nothing: every byte goes out.
inline std::uint8_t readyMpu(std::uint16_t port) {
  return port == 0x331 ? 0x80 : 0x00;
}
