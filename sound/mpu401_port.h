// The MPU-401 driver: it puts the interface into UART mode, sends the channel-mode messages
// the settings ask for, and sends single bytes for playback, polling the status port with
// loops bounded at mpuPollLimit polls, so absent hardware never hangs the program.
#pragma once

#include "generation/dialog_services.h"

#include <cstdint>

inline constexpr std::uint16_t mpuDataPort = 0x330;
inline constexpr std::uint16_t mpuStatusPort = 0x331; // status when read, command when written
inline constexpr std::int32_t mpuPollLimit = 10000;

// True when the interface could take a byte within the poll limit.
bool mpuWaitWriteReady();
// Reads away every byte waiting at the data port; false when input never stopped.
bool mpuDrainInput();
// Writes byte to the data port after a drain and a ready test; false when it was not written.
bool mpuSendByte(std::uint8_t byte);
// Resets the interface into UART mode: 0 ready, 1..5 the step that failed. Shows nothing.
std::int16_t mpuReset();
// mpuReset, with a message box owned by owner for codes 1..5; true for code 0.
bool resetMidiWithMessages(HWND owner);
// Tells the user that a playback lost MIDI bytes.
void showMidiInterrupted(HWND owner);
