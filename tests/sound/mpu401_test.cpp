// The MPU-401 driver against scripted status ports: every reset code, the channel-mode
// messages, the bounded polls, and the message boxes.
#include "resources/resource_ids.h"
#include "sound/mpu401_port.h"
#include "sound_fixture.h"

#include <string>

namespace {

using MpuDriver = SoundFixture;

constexpr std::uint8_t busy = 0xC0;  // cannot take a byte, nothing waiting
constexpr std::uint8_t ready = 0x80; // can take a byte, nothing waiting

// The status the card shows: ready until the writes so far include `after`, then `then`.
struct StatusScript {
  ScriptedDevice *device;
  Access after;
  std::uint8_t then;
  std::uint8_t operator()(std::uint16_t port) const {
    if (port != 0x331)
      return 0xFE;
    for (const Access &a : device->log)
      if (a.isWrite && a.port == after.port && a.value == after.value)
        return then;
    return ready;
  }
};

// The status the card shows: ready until `count` data bytes have been written, then busy.
// It counts the log incrementally, as the failing polls make it long.
struct BusyAfterDataBytes {
  ScriptedDevice *device;
  std::size_t count;
  std::size_t seen = 0;
  std::size_t written = 0;
  std::uint8_t operator()(std::uint16_t) {
    for (; seen < device->log.size(); ++seen)
      written += device->log[seen].isWrite && device->log[seen].port == 0x330;
    return written < count ? ready : busy;
  }
};

std::vector<std::uint8_t> dataBytes(const std::vector<Access> &writes) {
  std::vector<std::uint8_t> bytes;
  for (const Access &a : writes)
    bytes.push_back(a.value);
  return bytes;
}

TEST_F(MpuDriver, EachResetCodeFromTheStepThatFails) {
  struct Case {
    const char *name;
    std::int16_t polyOn, omniOn;
    std::function<std::uint8_t(std::uint16_t)> status;
    std::int16_t code;
    std::vector<std::uint8_t> commands; // written to 0x331
    std::size_t dataWritten;            // bytes written to 0x330
    int statusReads;                    // of 0x331
    int dataReads;                      // of 0x330
  };
  // Status reads: one per drain or ready test that passes at once, 10000 for each that
  // runs out (9 x 10001 when every byte of a set of mode messages fails). Data reads: the
  // 100 blind reads, and 10000 more for a drain that never ends.
  const Case cases[] = {
      {"ready", 1, 1, readyMpu, 0, {0xFF, 0x3F}, 18, 3 + 18 * 2, 100},
      {"never ready for the reset",
       1,
       1,
       [](std::uint16_t) { return busy; },
       1,
       {},
       0,
       10'000,
       100},
      {"input never stops after the reset",
       1,
       1,
       StatusScript{&device, {0, true, 0x331, 0xFF}, 0x00},
       2,
       {0xFF},
       0,
       1 + 10'000,
       100 + 10'000},
      {"never ready for the UART command",
       1,
       1,
       [this](std::uint16_t) { return device.readCount(0x331) < 2 ? ready : busy; },
       3,
       {0xFF},
       0,
       2 + 10'000,
       100},
      {"Poly On fails, so Omni On is never tried",
       1,
       1,
       StatusScript{&device, {0, true, 0x331, 0x3F}, busy},
       4,
       {0xFF, 0x3F},
       0,
       3 + 9 * 10'001,
       100},
      {"Omni On fails alone",
       0,
       1,
       StatusScript{&device, {0, true, 0x331, 0x3F}, busy},
       5,
       {0xFF, 0x3F},
       0,
       3 + 9 * 10'001,
       100},
      {"Omni On fails after Poly On went out",
       1,
       1,
       BusyAfterDataBytes{&device, 9},
       5,
       {0xFF, 0x3F},
       9,
       3 + 9 * 2 + 9 * 10'001,
       100},
      {"no mode messages asked for", 0, 0, readyMpu, 0, {0xFF, 0x3F}, 0, 3, 100},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    device.log.clear();
    clock.nowUs = 0;
    soundSettings.polyOn = c.polyOn;
    soundSettings.omniOn = c.omniOn;
    device.reads = c.status;
    EXPECT_EQ(mpuReset(), c.code);
    EXPECT_EQ(dataBytes(writesTo(0x331)), c.commands);
    EXPECT_EQ(writesTo(0x330).size(), c.dataWritten);
    EXPECT_EQ(device.readCount(0x331), c.statusReads);
    EXPECT_EQ(device.readCount(0x330), c.dataReads);
    EXPECT_EQ(clock.nowUs, c.commands.size() == 2 ? 10'000 : 0); // the pause after UART
  }
}

TEST_F(MpuDriver, ModeMessagesGoToEachVoiceChannelInVoiceOrder) {
  device.reads = readyMpu;
  soundSettings.voiceChannel[0] = 2;
  soundSettings.voiceChannel[1] = 5;
  soundSettings.voiceChannel[2] = 9;
  EXPECT_EQ(mpuReset(), 0);
  EXPECT_EQ(dataBytes(writesTo(0x330)),
            (std::vector<std::uint8_t>{0xB2, 127, 0, 0xB5, 127, 0, 0xB9, 127, 0, //
                                       0xB2, 125, 0, 0xB5, 125, 0, 0xB9, 125, 0}));
  for (const Access &a : writesTo(0x330))
    EXPECT_EQ(a.timeUs, 10'000);
}

TEST_F(MpuDriver, EveryByteOfTheModeMessagesIsTriedAfterOneFails) {
  // The card is busy through every poll for the controller byte of the first message.
  device.reads = [this](std::uint16_t port) {
    if (port == 0x330)
      return std::uint8_t{0xFE};
    const bool busyNow = writesTo(0x330).size() == 1 && device.readCount(0x331) < 10'100;
    return busyNow ? busy : ready;
  };
  soundSettings.omniOn = 0;
  EXPECT_EQ(mpuReset(), 4);
  EXPECT_EQ(dataBytes(writesTo(0x330)),
            (std::vector<std::uint8_t>{0xB0, 0, 0xB0, 127, 0, 0xB0, 127, 0}));
}

TEST_F(MpuDriver, PollsGiveUpAfterTenThousandAndWriteNothing) {
  device.reads = [](std::uint16_t) { return busy; };
  EXPECT_FALSE(mpuSendByte(0x90));
  EXPECT_EQ(device.readCount(0x331), 1 + 10'000); // one drain test, then the write polls
  EXPECT_TRUE(device.writes().empty());

  device.log.clear();
  device.reads = [](std::uint16_t port) {
    return static_cast<std::uint8_t>(port == 0x331 ? 0x00 : 0xFE);
  };
  EXPECT_FALSE(mpuDrainInput());
  EXPECT_EQ(device.readCount(0x330), 10'000);
  EXPECT_FALSE(mpuSendByte(0x90));
  EXPECT_TRUE(device.writes().empty());
}

TEST_F(MpuDriver, SendByteDrainsWaitingInputFirst) {
  int waiting = 2;
  device.reads = [&waiting](std::uint16_t port) {
    if (port == 0x330) {
      --waiting;
      return std::uint8_t{0xFE};
    }
    return static_cast<std::uint8_t>(waiting > 0 ? 0x00 : 0x80);
  };
  EXPECT_TRUE(mpuSendByte(0x3C));
  EXPECT_EQ(device.readCount(0x330), 2);
  EXPECT_EQ(device.writes(), (std::vector<Access>{{0, true, 0x330, 0x3C}}));
}

struct ShownBox {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
  bool operator==(const ShownBox &) const = default;
};
std::vector<ShownBox> shown;
int recordBox(HWND owner, const char *text, const char *caption, UINT type) {
  shown.push_back({owner, text, caption, type});
  return IDOK;
}

struct MidiMessages : SoundFixture {
  MessageBoxFunction saved = showMessageBox;
  int ownerWindow = 0; // stands for a window: the driver only passes its handle on
  HWND owner = reinterpret_cast<HWND>(&ownerWindow);
  void SetUp() override {
    SoundFixture::SetUp();
    shown.clear();
    showMessageBox = recordBox;
  }
  void TearDown() override {
    showMessageBox = saved;
    SoundFixture::TearDown();
  }
};

TEST_F(MidiMessages, OneBoxPerFailedResetWithTheTextOfItsCode) {
  device.reads = readyMpu;
  EXPECT_TRUE(resetMidiWithMessages(owner));
  EXPECT_TRUE(shown.empty());

  const char *texts[] = {"Unable to send RESET command", "No acknowledge from RESET command",
                         "Unable to send UART command", "Error with Poly-on command",
                         "Error with Omni-on command"};
  for (int code = 1; code <= 5; ++code) {
    char text[60];
    LoadString(programModule, static_cast<UINT>(idsResetFailedFirst + code - 1), text, 60);
    EXPECT_STREQ(text, texts[code - 1]);
  }

  device.reads = [this](std::uint16_t) { return device.readCount(0x331) < 2 ? ready : busy; };
  device.log.clear();
  EXPECT_FALSE(resetMidiWithMessages(owner));
  EXPECT_EQ(shown, (std::vector<ShownBox>{{owner, "Unable to send UART command", "MIDI Reset Error",
                                           MB_OK | MB_ICONINFORMATION}}));
}

TEST_F(MidiMessages, InterruptionBox) {
  showMidiInterrupted(owner);
  EXPECT_EQ(shown, (std::vector<ShownBox>{{owner, "Unexpected MIDI interruption", "NO MIDI ACTIVE",
                                           MB_OK | MB_ICONINFORMATION}}));
}

} // namespace
