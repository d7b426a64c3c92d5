// A port device for tests: reads answer from a script, and every access is logged with the
// clock's time.
#pragma once

#include "platform/clock/clock.h"
#include "platform/ports/port_bus.h"

#include <cstdint>
#include <functional>
#include <vector>

class ScriptedDevice final : public PortDevice {
public:
  struct Access {
    std::int64_t timeUs;
    bool isWrite;
    std::uint16_t port;
    std::uint8_t value;
    bool operator==(const Access &) const = default;
  };

  // Answers each read; it may look at the log so far. Without one, reads give 0xFF.
  std::function<std::uint8_t(std::uint16_t port)> reads;
  std::vector<Access> log;

  std::uint8_t in(std::uint16_t port) override {
    const std::uint8_t value = reads ? reads(port) : std::uint8_t{0xFF};
    log.push_back({now(), false, port, value});
    return value;
  }
  void out(std::uint16_t port, std::uint8_t value) override {
    log.push_back({now(), true, port, value});
  }

  // The writes of the log, in order.
  std::vector<Access> writes() const {
    std::vector<Access> result;
    for (const Access &a : log)
      if (a.isWrite)
        result.push_back(a);
    return result;
  }
  // How many reads of port the log holds.
  int readCount(std::uint16_t port) const {
    int n = 0;
    for (const Access &a : log)
      n += !a.isWrite && a.port == port;
    return n;
  }

private:
  static std::int64_t now() { return programClock != nullptr ? programClock->timelineUs() : 0; }
};
