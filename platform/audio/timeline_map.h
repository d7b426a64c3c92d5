// Where an event stamped on the program's timeline lands in the output stream, worked out
// from the times of the device's callbacks. The device's clock is only seen through them,
// and they jitter by milliseconds.
#pragma once

#include <cstdint>

class TimelineMap {
public:
  TimelineMap(int sampleRate, std::int64_t latencyUs) : rate(sampleRate), latency(latencyUs) {}

  // A fresh stream: the next callback anchors the map anew, with this latency.
  void restart(std::int64_t latencyUs);
  // At each callback, before rendering the block that starts at frame start, at nowUs.
  // playing: events have arrived lately. While the program plays, the map holds still, so
  // beats keep their spacing to the frame, even on a device whose clock runs slow; it moves
  // only when events would otherwise come too late for their frames, or the device has
  // stalled. While idle it follows the earliest of the recent callbacks.
  void callback(std::int64_t start, std::int64_t nowUs, bool playing);
  // Moves every event later by frames: an event that came too late for its frame (after
  // a stall, say) then sounds at once, and the ones after it keep their spacing to it.
  void delay(std::int64_t frames);
  // The frame at which an event stamped stampUs sounds: stamp plus the latency.
  std::int64_t frameOf(std::int64_t stampUs) const;
  // How often the map has moved since the first callback.
  std::int64_t moves() const { return moveCount; }

  // A callback this much later than the previous one and the frames between them say
  // means the device stalled (an underrun, a sink waking from suspend).
  static constexpr std::int64_t stallUs = 20'000;
  // While playing, callbacks may come this much early before the map moves; the latency
  // leaves room for it.
  static constexpr std::int64_t playingToleranceUs = 1'500;
  // While idle, the callbacks over which the earliest is sought.
  static constexpr int idleWindow = 64;

private:
  void move(std::int64_t byUs);
  int rate;
  std::int64_t latency;
  bool anchored = false;
  std::int64_t anchorFrame = 0; // starts playing at anchorUs
  std::int64_t anchorUs = 0;
  std::int64_t previousStart = 0; // the last callback's block
  std::int64_t previousUs = 0;
  std::int64_t windowEarliest = 0;
  int windowCount = 0;
  std::int64_t moveCount = 0;
};
