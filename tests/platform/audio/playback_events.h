// Plays an example through the program's own playback into a list of sound events: the
// real timer, speaker gate and MPU-401 devices on a clock of the caller's choosing.
#pragma once

#include "generation/data_model.h"
#include "platform/audio/sound_event.h"
#include "platform/clock/clock.h"
#include "platform/ports/mpu401_device.h"
#include "platform/ports/port_bus.h"
#include "platform/ports/timer_speaker.h"
#include "sound/delay_timer.h"
#include "sound/pitch_table.h"
#include "sound/playback.h"
#include "sound/sound_settings.h"

#include <cstdint>
#include <initializer_list>

// One voice in C major under the treble clef: step 3 is B4 (MIDI 71), step 0 is E5 (76).
inline void setOneVoiceExample(std::initializer_list<StaffStep> steps, std::int16_t tempo) {
  soundSettings = SoundSettings{};
  soundSettings.tempo = tempo;
  testOptions = TestOptions{};
  testOptions.voiceCount = 1;
  testOptions.noteCount = static_cast<std::int16_t>(steps.size());
  testSet = TestSet{};
  int column = 0;
  for (StaffStep step : steps)
    testSet.exampleSteps[0][column++][0] = step;
}

// Plays testSet's example 0 in mode with its events posted to sink.
inline bool playInto(OutputMode mode, Clock &clock, SoundEventSink &sink) {
  TimerSpeakerDevice speaker(clock, sink);
  Mpu401Device mpu(clock, sink, true);
  programClock = &clock;
  portBus.detachAll();
  portBus.attach(TimerSpeakerDevice::counterPort, TimerSpeakerDevice::controlPort, speaker);
  portBus.attach(TimerSpeakerDevice::systemControlPort, TimerSpeakerDevice::systemControlPort,
                 speaker);
  portBus.attach(Mpu401Device::dataPort, Mpu401Device::statusPort, mpu);
  calibrateDelay();
  buildPitchTable();
  const bool result = playExample(mode);
  portBus.detachAll();
  programClock = nullptr;
  return result;
}
