#include "platform/audio/timeline_map.h"

#include <algorithm>
#include <cmath>

void TimelineMap::move(std::int64_t byUs) {
  if (byUs == 0)
    return;
  anchorUs += byUs;
  ++moveCount;
}

void TimelineMap::restart(std::int64_t latencyUs) {
  latency = latencyUs;
  anchored = false;
  windowCount = 0;
}

void TimelineMap::callback(std::int64_t start, std::int64_t nowUs, bool playing) {
  const std::int64_t gapLateness = nowUs - previousUs - (start - previousStart) * 1'000'000 / rate;
  previousUs = nowUs;
  previousStart = start;
  const std::int64_t expectedUs = anchorUs + (start - anchorFrame) * 1'000'000 / rate;
  const std::int64_t lateness = nowUs - expectedUs;
  // A stall shows as one long gap; a device that runs slow, as lateness that grows. While
  // playing only the stall moves the map, so that the beats keep their frames.
  if (!anchored || gapLateness > stallUs || (!playing && lateness > stallUs)) {
    if (anchored)
      ++moveCount;
    anchorFrame = start;
    anchorUs = nowUs;
    anchored = true;
    windowCount = 0;
    return;
  }
  if (playing) {
    if (lateness < -playingToleranceUs)
      move(lateness);
    windowCount = 0;
    return;
  }
  if (lateness < 0) {
    move(lateness);
    windowCount = 0;
    return;
  }
  windowEarliest = windowCount == 0 ? lateness : std::min(windowEarliest, lateness);
  if (++windowCount == idleWindow) {
    move(windowEarliest);
    windowCount = 0;
  }
}

void TimelineMap::delay(std::int64_t frames) {
  anchorFrame += frames;
  ++moveCount;
}

std::int64_t TimelineMap::frameOf(std::int64_t stampUs) const {
  const auto sinceAnchorUs = static_cast<double>(stampUs + latency - anchorUs);
  return anchorFrame + std::llround(sinceAnchorUs * rate / 1e6);
}
