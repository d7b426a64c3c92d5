// Sound event sinks that keep every event, for tests, benchmarks and the tool.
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

// Forwards every event to another sink and keeps a copy, e.g. for an offline reference render
// of what the real engine played.
class TeeSink final : public SoundEventSink {
public:
  explicit TeeSink(SoundEventSink &target) : target_(target) {}
  std::vector<SoundEvent> events;

  void post(const SoundEvent &event) override {
    events.push_back(event);
    target_.post(event);
  }
  bool midiAvailable() const override { return target_.midiAvailable(); }

private:
  SoundEventSink &target_;
};
