// The devices of the running program on portBus.
#pragma once

#include "platform/audio/sound_event.h"
#include "platform/clock/clock.h"
#include "platform/ports/mpu401_device.h"
#include "platform/ports/timer_speaker.h"

// While it lives, portBus has the timer/speaker gate at 0x42, 0x43, 0x61 and the MPU-401 at
// 0x330, 0x331 (in place of whatever was attached), both stamping their events with clock
// and posting them to sink. app/ makes one before the MPU-401 probe and keeps it for the run.
struct ProgramDevices {
  ProgramDevices(Clock &clock, SoundEventSink &sink);
  ~ProgramDevices();
  ProgramDevices(const ProgramDevices &) = delete;
  ProgramDevices &operator=(const ProgramDevices &) = delete;

  TimerSpeakerDevice speaker;
  Mpu401Device mpu;
};
