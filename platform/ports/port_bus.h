// Byte-wide I/O ports with devices behind them, as the program drives its timer, speaker
// gate and MIDI interface. The logic reaches them only through portBus.
#pragma once

#include <cstdint>

class PortDevice {
public:
  virtual ~PortDevice() = default;
  virtual std::uint8_t in(std::uint16_t port) = 0;
  virtual void out(std::uint16_t port, std::uint8_t value) = 0;
};

// Sees every access after the device has handled it; the tool and tests log port traffic.
class PortTrace {
public:
  virtual ~PortTrace() = default;
  virtual void accessed(bool isWrite, std::uint16_t port, std::uint8_t value) = 0;
};

class PortBus {
public:
  static constexpr int maxRanges = 8;

  // device answers the ports first..last; where ranges overlap, the later attach wins.
  // Returns false (and attaches nothing) when all ranges are taken.
  bool attach(std::uint16_t first, std::uint16_t last, PortDevice &device);
  void detachAll();

  // A port without a device reads 0xFF, as an empty bus does, and ignores writes.
  std::uint8_t in(std::uint16_t port);
  void out(std::uint16_t port, std::uint8_t value);

  PortTrace *trace = nullptr;

private:
  struct Range {
    std::uint16_t first;
    std::uint16_t last;
    PortDevice *device;
  };
  PortDevice *deviceAt(std::uint16_t port) const;
  Range ranges[maxRanges] = {};
  int rangeCount = 0;
};

// Set up by app/, the tool or a test before the first access.
extern PortBus portBus;
