// The delay on the program's clock, the pitch table and the speaker tone's port traffic.
#include "sound_fixture.h"

#include <cmath>

namespace {

using DelayTimer = SoundFixture;

// The fixture's SetUp has already calibrated, so the factor is put back to 0 to reach the
// uncalibrated state. The clock is not reset in between, so each expected time is the sum of the
// waits so far.
TEST_F(DelayTimer, WaitsTheCountOnlyAfterCalibration) {
  passesPerMs = 0;
  delayMs(1000); // before calibration a wait makes one pass and returns at once
  EXPECT_EQ(clock.nowUs, 0);
  calibrateDelay();
  calibrateDelay(); // a second calibration replaces the first, it does not add to it
  delayMs(1000);
  EXPECT_EQ(clock.nowUs, 1'000'000);
  delayMs(2000);
  EXPECT_EQ(clock.nowUs, 3'000'000);
  // Zero and negative counts, down to the smallest 16-bit value, must add no time.
  delayMs(0);
  delayMs(-1);
  delayMs(-32768);
  EXPECT_EQ(clock.nowUs, 3'000'000);
  delayMs(32767);
  EXPECT_EQ(clock.nowUs, 3'000'000 + 32'767'000);
}

TEST(PitchTable, TellingRowsAndTheirDivisors) {
  buildPitchTable();
  struct Row {
    int note;
    double hertz;
    std::int32_t divisor;
  };
  const Row rows[] = {{0, 32.7, 36491},
                      {36, 261.6, 4561},
                      {45, 439.9570, 2712},
                      {52, 659.1907, 1810},
                      {71, 1975.3402, 604}};
  for (const Row &r : rows) {
    EXPECT_NEAR(pitchTable[r.note], r.hertz, 1e-4) << r.note;
    // The cast drops the fraction: 1193280 / 32.7 is about 36491.7 and gives 36491.
    EXPECT_EQ(static_cast<std::int32_t>(1193280.0 / pitchTable[r.note]), r.divisor) << r.note;
  }
  // Exact equality is fair here, because doubling a binary floating-point number changes only its
  // exponent.
  EXPECT_EQ(pitchTable[12], 2 * pitchTable[0]);
  EXPECT_EQ(pitchTable[71], 32 * pitchTable[11]);
  // Note 45, for example, is row 9 raised three octaves, so 8 times pitchTable[9].
  for (int n = 0; n < pitchTableSize; ++n)
    EXPECT_EQ(pitchTable[n], std::ldexp(pitchTable[n % 12], n / 12)) << n;
}

TEST(PitchTable, NotesBeyondTheTableFollowItsRule) {
  buildPitchTable();
  struct Case {
    std::int8_t note;
    double hertz;
  };
  // A note outside 0 to 71 is moved by whole octaves: 127 is 55 + 6 x 12, hence 64 times; -13 is
  // 11 - 2 x 12, hence a quarter; -128 is 4 - 11 x 12, hence 1/2048. In C++ -13 % 12 is -1, so
  // negative notes cannot use a bare remainder as the row.
  const Case cases[] = {
      {0, pitchTable[0]},           {71, pitchTable[71]},      {72, 2 * pitchTable[60]},
      {75, 2 * pitchTable[63]},     {-1, pitchTable[11] / 2},  {-6, pitchTable[6] / 2},
      {-12, pitchTable[0] / 2},     {-13, pitchTable[11] / 4}, {127, 64 * pitchTable[55]},
      {-128, pitchTable[4] / 2048},
  };
  for (const Case &c : cases)
    EXPECT_EQ(notePitch(c.note), c.hertz) << int{c.note};
}

using SpeakerTone = SoundFixture;

TEST_F(SpeakerTone, ProgramsTheTimerThenGatesTheSpeakerKeepingTheOtherBits) {
  // Port 0x61 reads 0xF0 when the tone starts and 0x5E when it ends.
  device.reads = [this](std::uint16_t) {
    return device.readCount(0x61) == 0 ? std::uint8_t{0xF0} : std::uint8_t{0x5E};
  };
  playTone(652, pitchTable[0]);
  // The port is read again at the end instead of being restored from the first read: 0xF0 with the
  // low two bits set is 0xF3, and 0x5E with them cleared is 0x5C.
  EXPECT_EQ(device.log, (std::vector<Access>{{0, true, 0x43, 0xB6},
                                             {0, true, 0x42, 0x8B}, // 36491 = 0x8E8B, low first
                                             {0, true, 0x42, 0x8E},
                                             {0, false, 0x61, 0xF0},
                                             {0, true, 0x61, 0xF3},
                                             {652'000, false, 0x61, 0x5E},
                                             {652'000, true, 0x61, 0x5C}}));
}

TEST_F(SpeakerTone, ZeroDurationSwitchesOnAndOffAtOnce) {
  device.reads = [](std::uint16_t) { return std::uint8_t{0x00}; };
  playTone(0, pitchTable[71]); // 604 = 0x025C
  EXPECT_EQ(device.writes(), (std::vector<Access>{{0, true, 0x43, 0xB6},
                                                  {0, true, 0x42, 0x5C},
                                                  {0, true, 0x42, 0x02},
                                                  {0, true, 0x61, 0x03},
                                                  {0, true, 0x61, 0x00}}));
}

} // namespace
