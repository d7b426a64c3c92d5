#include "sound/delay_timer.h"
#include "sound/mpu401_port.h"
#include "sound/playback.h"

namespace {

constexpr std::uint8_t noteOn = 0x90;
constexpr std::uint8_t noteOff = 0x80;

// One message with its own status byte; all three bytes are attempted.
bool sendMessage(std::uint8_t status, std::int8_t note, std::int16_t velocity) {
  const bool statusSent = mpuSendByte(status);
  const bool keySent = mpuSendByte(static_cast<std::uint8_t>(note + 24));
  const bool velocitySent = mpuSendByte(static_cast<std::uint8_t>(velocity));
  return statusSent && keySent && velocitySent;
}

} // namespace

// The note-ons are staggered by the spread and the note-offs go out together at the end,
// so the chord lasts durationMs whatever the spread.
bool playChord(const std::int8_t note[], std::int16_t durationMs) {
  const std::int16_t voices = testOptions.voiceCount;
  std::int16_t spread = 0;
  if (voices != 1)
    spread = static_cast<std::int16_t>(std::int32_t{durationMs} * soundSettings.chordSpread /
                                       (100 * voices));
  bool result = true;
  for (int v = 0; v < voices; ++v) {
    const auto status = static_cast<std::uint8_t>(noteOn + soundSettings.voiceChannel[v]);
    const bool sent = sendMessage(status, note[v], soundSettings.voiceVolume[v]);
    result = result && sent;
    delayMs(spread);
  }
  delayMs(static_cast<std::int16_t>(durationMs - spread * voices));
  for (int v = 0; v < voices; ++v) {
    const auto status = static_cast<std::uint8_t>(noteOff + soundSettings.voiceChannel[v]);
    const bool sent = sendMessage(status, note[v], soundSettings.voiceVolume[v]);
    result = result && sent;
  }
  return result;
}
