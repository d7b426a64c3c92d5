// A sound event sink that keeps every event, for tests and the tool.
#pragma once

#include "platform/audio/sound_event.h"

#include <vector>

class RecordingSink final : public SoundEventSink {
public:
  std::vector<SoundEvent> events;
  bool hasMidi = true;

  void post(const SoundEvent &event) override { events.push_back(event); }
  bool midiAvailable() const override { return hasMidi; }
};
