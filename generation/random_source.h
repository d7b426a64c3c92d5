// Where the test generator's random draws come from.
#pragma once

#include <cstdint>

class RandomSource {
public:
  virtual ~RandomSource() = default;
  // The next value of the stream, 0..32767.
  virtual std::int16_t next() = 0;

  // A value 0..k-1: the remainder of the next value modulo k. A value is consumed
  // even for k = 1, since the order of draws is part of the generator.
  std::int16_t draw(std::int16_t k) { return static_cast<std::int16_t>(next() % k); }
};

// The program's own source: the linear congruential generator given as the sample
// rand() of the C standard (state = state * 1103515245 + 12345 modulo 2^32, value =
// bits 16..30 of the state). Fixed arithmetic, so a seed gives the same stream in
// every build and on every machine.
class ProgramRandom final : public RandomSource {
public:
  explicit ProgramRandom(std::uint16_t seed = 1) : state_(seed) {}
  void seed(std::uint16_t seed) { state_ = seed; }
  std::int16_t next() override;

private:
  std::uint32_t state_;
};

// The seed that start-up uses: the low 16 bits of the calendar time in whole seconds.
std::uint16_t calendarTimeSeed();

// The stream that Start draws from; start-up seeds it.
extern ProgramRandom programRandom;
