/*
 * Passes each byte access to the device whose range holds the port, then reports it to the trace
 * if one is set.
 */
#include "platform/ports/port_bus.h"

PortBus portBus;

bool PortBus::attach(std::uint16_t first, std::uint16_t last, PortDevice &device) {
  if (rangeCount == maxRanges)
    return false;
  ranges[rangeCount++] = {first, last, &device};
  return true;
}

void PortBus::detachAll() {
  rangeCount = 0;
  // The trace goes too, so one set before a ProgramDevices is made or destroyed has to be set
  // again.
  trace = nullptr;
}

PortDevice *PortBus::deviceAt(std::uint16_t port) const {
  // Searching from the newest range back lets a later attach cover an earlier one.
  for (int i = rangeCount - 1; i >= 0; --i)
    if (ranges[i].first <= port && port <= ranges[i].last)
      return ranges[i].device;
  return nullptr;
}

std::uint8_t PortBus::in(std::uint16_t port) {
  PortDevice *device = deviceAt(port);
  const std::uint8_t value = device != nullptr ? device->in(port) : 0xFF;
  if (trace != nullptr)
    trace->accessed(false, port, value);
  return value;
}

void PortBus::out(std::uint16_t port, std::uint8_t value) {
  if (PortDevice *device = deviceAt(port))
    device->out(port, value);
  if (trace != nullptr)
    trace->accessed(true, port, value);
}
