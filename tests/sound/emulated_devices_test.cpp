// The driver and the speaker tone against the emulated devices the program runs with.
#include "platform/clock/virtual_clock.h"
#include "platform/ports/port_bus.h"
#include "platform/ports/program_devices.h"
#include "platform/ports/recording_sink.h"
#include "sound/delay_timer.h"
#include "sound/mpu401_port.h"
#include "sound/pitch_table.h"
#include "sound/sound_settings.h"

#include <gtest/gtest.h>

namespace {

// The clock and the sink are declared before the devices that refer to them, so they are built
// first and destroyed last. Events carry the virtual time, which still stands at 0 after SetUp.
struct EmulatedDevices : ::testing::Test {
  VirtualClock clock;
  RecordingSink sink;
  ProgramDevices devices{clock, sink}; // attached while the fixture lives

  void SetUp() override {
    soundSettings = SoundSettings{};
    programClock = &clock;
    calibrateDelay();
    buildPitchTable();
  }
  void TearDown() override { programClock = nullptr; }
};

TEST_F(EmulatedDevices, TheCardAnswersTheStartUpProbeAndPassesTheModeMessages) {
  EXPECT_EQ(mpuReset(), 0);
  // Two mode messages of three bytes for each of three voices make 18; the assertion guards the
  // indexing below.
  ASSERT_EQ(sink.events.size(), 18u);
  const std::uint8_t expected[] = {0xB0, 127, 0, 0xB0, 125, 0};
  for (std::size_t i = 0; i < 18; ++i) {
    EXPECT_EQ(sink.events[i].kind, SoundEvent::midiByte);
    // i / 9 picks the message and i % 3 the byte in it: i = 10 gives expected[4], which is 125.
    EXPECT_EQ(sink.events[i].byte, expected[(i / 9) * 3 + i % 3]) << i;
    EXPECT_EQ(sink.events[i].timeUs, 10'000);
  }
  EXPECT_TRUE(mpuSendByte(0x90));
  EXPECT_EQ(sink.events.back().byte, 0x90);
  EXPECT_EQ(mpuReset(), 0); // a second reset finds the card in UART mode and resets it
}

TEST_F(EmulatedDevices, WithoutMidiOutTheProbeFailsSoTheSpeakerIsUsed) {
  sink.hasMidi = false;
  EXPECT_EQ(mpuReset(), 1);
  EXPECT_FALSE(mpuSendByte(0x90));
  EXPECT_TRUE(sink.events.empty());
  // The probe gives up before the 10 ms pause that follows a successful UART command.
  EXPECT_EQ(clock.nowUs, 0);
}

TEST_F(EmulatedDevices, ATimedToneOnTheSpeaker) {
  // Writing these bits alone must record no event: the four events below all come from the two
  // tones.
  portBus.out(0x61, 0x30);
  playTone(652, pitchTable[45]);
  playTone(0, pitchTable[71]);
  ASSERT_EQ(sink.events.size(), 4u);
  EXPECT_EQ(sink.events[0].kind, SoundEvent::speakerOn);
  EXPECT_EQ(sink.events[0].divisor, 2712);
  EXPECT_EQ(sink.events[0].timeUs, 0);
  EXPECT_EQ(sink.events[1].kind, SoundEvent::speakerOff);
  EXPECT_EQ(sink.events[1].timeUs, 652'000);
  EXPECT_EQ(sink.events[2].divisor, 604);
  EXPECT_EQ(sink.events[3].kind, SoundEvent::speakerOff);
  EXPECT_EQ(sink.events[3].timeUs, 652'000);
  // The tones changed only the low two bits, so the value from before them is back.
  EXPECT_EQ(portBus.in(0x61), 0x30);
}

} // namespace
