// Routing of port accesses to devices, and the trace.
#include "platform/ports/port_bus.h"
#include "platform/ports/scripted_device.h"

#include <gtest/gtest.h>

namespace {

// Scripted devices are attached to a bus local to each test, which then checks who answers a port,
// what an unclaimed port reads, and what the trace reports. TraceLog stores accesses in the
// scripted device's own record type, with 0 in the first field, so that whole sequences compare
// with plain lists.
struct TraceLog final : PortTrace {
  std::vector<ScriptedDevice::Access> seen;
  void accessed(bool isWrite, std::uint16_t port, std::uint8_t value) override {
    seen.push_back({0, isWrite, port, value});
  }
};

TEST(PortBus, RoutesByRangeWithTheLaterAttachWinning) {
  PortBus bus;
  ScriptedDevice wide;
  ScriptedDevice narrow;
  wide.reads = [](std::uint16_t) { return std::uint8_t{0x11}; };
  narrow.reads = [](std::uint16_t) { return std::uint8_t{0x22}; };
  ASSERT_TRUE(bus.attach(0x40, 0x4F, wide));
  // The narrow range lies inside the wide one and takes over port 0x42 alone. Reading 0x4F shows
  // that the end of a range is inclusive.
  ASSERT_TRUE(bus.attach(0x42, 0x42, narrow));
  EXPECT_EQ(bus.in(0x40), 0x11);
  EXPECT_EQ(bus.in(0x42), 0x22);
  EXPECT_EQ(bus.in(0x4F), 0x11);
  EXPECT_EQ(bus.in(0x50), 0xFF); // nothing there
  bus.out(0x42, 7);
  bus.out(0x3FF, 9);
  EXPECT_EQ(narrow.writes(), (std::vector<ScriptedDevice::Access>{{0, true, 0x42, 7}}));
  EXPECT_TRUE(wide.writes().empty());
}

TEST(PortBus, TraceSeesEveryAccessWithTheValueReadOrWritten) {
  PortBus bus;
  ScriptedDevice device;
  device.reads = [](std::uint16_t port) { return static_cast<std::uint8_t>(port & 0xFF); };
  bus.attach(0x330, 0x331, device);
  TraceLog trace;
  bus.trace = &trace;
  bus.out(0x331, 0xFF);
  EXPECT_EQ(bus.in(0x330), 0x30);
  // No device claims 0x61, yet the read is traced with the 0xFF it returned.
  EXPECT_EQ(bus.in(0x61), 0xFF);
  EXPECT_EQ(trace.seen,
            (std::vector<ScriptedDevice::Access>{
                {0, true, 0x331, 0xFF}, {0, false, 0x330, 0x30}, {0, false, 0x61, 0xFF}}));
}

TEST(PortBus, RefusesAttachesBeyondItsTableAndForgetsThemAll) {
  PortBus bus;
  ScriptedDevice device;
  for (int i = 0; i < PortBus::maxRanges; ++i)
    EXPECT_TRUE(bus.attach(static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i), device));
  EXPECT_FALSE(bus.attach(100, 100, device));
  // The refused attach changed nothing, so port 100 still reads as unclaimed.
  EXPECT_EQ(bus.in(100), 0xFF);
  bus.detachAll();
  EXPECT_EQ(bus.in(0), 0xFF);
  EXPECT_TRUE(device.log.empty());
}

} // namespace
