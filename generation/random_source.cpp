/*
 * Steps a seeded pseudo-random stream, relying on unsigned wraparound for the modulus, and offers
 * a clock-based seed for it.
 */
#include "generation/random_source.h"

#include <ctime>

std::int16_t ProgramRandom::next() {
  state_ = state_ * 1103515245u + 12345u;
  return static_cast<std::int16_t>((state_ >> 16) & 0x7FFF);
}

std::uint16_t calendarTimeSeed() {
  return static_cast<std::uint16_t>(static_cast<std::uint64_t>(std::time(nullptr)) & 0xFFFF);
}

ProgramRandom programRandom;
