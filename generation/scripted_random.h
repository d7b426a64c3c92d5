// A random source that replays a given list of values, for tests and for the tool's
// --draws option. It counts what it handed out and throws when the list runs out.
#pragma once

#include "generation/random_source.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

struct DrawsExhausted : std::runtime_error {
  DrawsExhausted() : std::runtime_error("the scripted draws ran out") {}
};

class ScriptedRandom final : public RandomSource {
public:
  explicit ScriptedRandom(std::vector<std::int16_t> values) : values_(std::move(values)) {}
  std::int16_t next() override {
    if (used_ == values_.size())
      throw DrawsExhausted();
    return values_[used_++];
  }
  std::size_t used() const { return used_; }
  std::size_t remaining() const { return values_.size() - used_; }

private:
  std::vector<std::int16_t> values_;
  std::size_t used_ = 0;
};

// Passes another source through and counts the values taken.
class CountingRandom final : public RandomSource {
public:
  explicit CountingRandom(RandomSource &inner) : inner_(inner) {}
  std::int16_t next() override {
    ++count;
    return inner_.next();
  }
  std::size_t count = 0;

private:
  RandomSource &inner_;
};
