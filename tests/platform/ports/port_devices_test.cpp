// The timer/speaker gate and the MPU-401 emulation, seen from the port side.
#include "platform/clock/virtual_clock.h"
#include "platform/ports/mpu401_device.h"
#include "platform/ports/program_devices.h"
#include "platform/ports/recording_sink.h"
#include "platform/ports/timer_speaker.h"

#include <gtest/gtest.h>

namespace {

// The tests write and read the ports as a program would and compare what arrives at a recording
// sink, each event stamped with virtual time. Event and events() reduce the sink's records to a
// time, a kind and one value, so that a whole sequence is checked in one comparison. The fixtures
// talk to a device directly, while the last test goes through the shared portBus.
struct Event {
  std::int64_t timeUs;
  SoundEvent::Kind kind;
  int value; // the byte of a midiByte, the divisor of a speakerOn
  bool operator==(const Event &) const = default;
};

std::vector<Event> events(const RecordingSink &sink) {
  std::vector<Event> result;
  for (const SoundEvent &e : sink.events)
    result.push_back({e.timeUs, e.kind, e.kind == SoundEvent::midiByte ? e.byte : e.divisor});
  return result;
}

struct TimerSpeaker : ::testing::Test {
  VirtualClock clock;
  RecordingSink sink;
  // The device is built from the clock and the sink, so it must be declared after them: members
  // are initialised in declaration order.
  TimerSpeakerDevice device{clock, sink};
  void divisor(std::uint16_t d) {
    // The control word comes first, then the low byte and the high byte. 604 is 0x025C, so 0x5C
    // goes out before 0x02.
    device.out(0x43, 0xB6);
    device.out(0x42, static_cast<std::uint8_t>(d & 0xFF));
    device.out(0x42, static_cast<std::uint8_t>(d >> 8));
  }
};

TEST_F(TimerSpeaker, SoundsOnlyWhileBothGateBitsAreSet) {
  divisor(36491);
  device.out(0x61, 0x01);
  device.out(0x61, 0x02);
  EXPECT_TRUE(sink.events.empty());
  device.out(0x61, 0x03);
  clock.waitMs(652);
  device.out(0x61, 0xF3); // other bits change, the gate stays open
  device.out(0x61, 0xF2);
  EXPECT_EQ(events(sink), (std::vector<Event>{{0, SoundEvent::speakerOn, 36491},
                                              {652'000, SoundEvent::speakerOff, 0}}));
}

TEST_F(TimerSpeaker, SystemControlPortReadsBackWhatWasWritten) {
  EXPECT_EQ(device.in(0x61), 0x00);
  device.out(0x61, 0xA7);
  EXPECT_EQ(device.in(0x61), 0xA7);
  device.out(0x61, 0x5C);
  EXPECT_EQ(device.in(0x61), 0x5C);
}

TEST_F(TimerSpeaker, ANewDivisorWhileSoundingChangesThePitch) {
  divisor(4561);
  device.out(0x61, 0x03);
  clock.waitMs(10);
  divisor(4561); // the same count again: no change to hear
  // Two bytes are written but one event is expected: the pitch changes when the high byte
  // completes the divisor, not halfway.
  divisor(604);
  device.out(0x43, 0x96); // channel 2, low byte only
  device.out(0x42, 0x40);
  device.out(0x43, 0x36); // a control word for channel 0 leaves channel 2 alone
  // Channel 2 still takes single bytes, so 0x00 and 0x01 each give an event. Had the word for
  // channel 0 switched it to byte pairs, they would have made one divisor.
  device.out(0x42, 0x00);
  device.out(0x42, 0x01);
  EXPECT_EQ(events(sink), (std::vector<Event>{{0, SoundEvent::speakerOn, 4561},
                                              {10'000, SoundEvent::speakerOn, 604},
                                              {10'000, SoundEvent::speakerOn, 0x40},
                                              {10'000, SoundEvent::speakerOn, 0x00},
                                              {10'000, SoundEvent::speakerOn, 0x01}}));
}

struct Mpu : ::testing::Test {
  VirtualClock clock;
  RecordingSink sink;
  Mpu401Device device{clock, sink};
};

TEST_F(Mpu, AcknowledgesResetAndUartThenPassesDataBytes) {
  EXPECT_EQ(device.in(0x331), 0x80); // ready, nothing waiting
  device.out(0x330, 0x90);           // not in UART mode yet: not MIDI out
  device.out(0x331, 0xFF);
  EXPECT_EQ(device.in(0x331), 0x00); // the acknowledge waits
  // Reading the data port takes the acknowledge away, which is why the status returns to 0x80.
  EXPECT_EQ(device.in(0x330), 0xFE);
  EXPECT_EQ(device.in(0x331), 0x80);
  device.out(0x331, 0x3F);
  EXPECT_EQ(device.in(0x330), 0xFE);
  device.out(0x331, 0x3F); // UART mode takes no command but the reset
  EXPECT_EQ(device.in(0x331), 0x80);
  clock.waitMs(5);
  device.out(0x330, 0x90);
  device.out(0x330, 60);
  device.out(0x330, 80);
  EXPECT_EQ(events(sink), (std::vector<Event>{{5'000, SoundEvent::midiByte, 0x90},
                                              {5'000, SoundEvent::midiByte, 60},
                                              {5'000, SoundEvent::midiByte, 80}}));
  device.out(0x331, 0xFF); // back out of UART mode
  device.out(0x330, 0x80);
  EXPECT_EQ(sink.events.size(), 3u);
}

TEST_F(Mpu, WithoutMidiOutItIsAnEmptySlot) {
  // The fixture's device already exists here, so it has to consult the sink when a port is
  // accessed and not just when it is built.
  sink.hasMidi = false;
  device.out(0x331, 0xFF);
  EXPECT_EQ(device.in(0x331), 0xFF);
  EXPECT_EQ(device.in(0x330), 0xFF);
  Mpu401Device uart(clock, sink, true);
  uart.out(0x330, 0x90);
  EXPECT_EQ(uart.in(0x331), 0xFF);
  EXPECT_TRUE(sink.events.empty());
}

TEST(ProgramDevices, AreOnTheBusWhileTheyLive) {
  VirtualClock clock;
  RecordingSink sink;
  {
    ProgramDevices devices(clock, sink);
    EXPECT_EQ(portBus.in(0x331), 0x80);
    portBus.out(0x43, 0xB6);
    portBus.out(0x42, 0x5C);
    portBus.out(0x42, 0x02);
    portBus.out(0x61, 0x03);
    EXPECT_EQ(events(sink), (std::vector<Event>{{0, SoundEvent::speakerOn, 604}}));
  }
  // Leaving the block destroyed the devices, and their ports read as unclaimed again. The bus is
  // global, so a device left on it would outlast this test's clock and sink.
  EXPECT_EQ(portBus.in(0x331), 0xFF);
  EXPECT_EQ(portBus.in(0x61), 0xFF);
}

} // namespace
