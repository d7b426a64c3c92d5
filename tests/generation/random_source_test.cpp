/*
 * Pins ProgramRandom to known values and to its range, and checks draw's remainder rule against a
 * scripted source.
 */
#include "generation/random_source.h"
#include "generation/scripted_random.h"

#include <gtest/gtest.h>

TEST(ProgramRandom, FollowsTheSampleGeneratorOfTheCStandard) {
  ProgramRandom random(1);
  EXPECT_EQ(random.next(), 16838);
  EXPECT_EQ(random.next(), 5758);
  EXPECT_EQ(random.next(), 10113);
  random.seed(1);
  EXPECT_EQ(random.next(), 16838);
}

TEST(ProgramRandom, StaysWithin15BitsForEverySeed) {
  // The 32-bit counter can pass 0xFFFF and end the loop, which a 16-bit one would wrap around.
  for (std::uint32_t seed = 0; seed <= 0xFFFF; seed += 257) {
    ProgramRandom random(static_cast<std::uint16_t>(seed));
    for (int i = 0; i < 100; ++i) {
      const std::int16_t v = random.next();
      ASSERT_GE(v, 0);
      ASSERT_LE(v, 32767);
    }
  }
}

TEST(RandomSource, DrawTakesTheRemainderAndConsumesAValueEvenForOne) {
  ScriptedRandom random({32767, 13, 5});
  EXPECT_EQ(random.draw(6), 32767 % 6);
  // Even draw(1) uses up the 13, so draw(7) meets the 5.
  EXPECT_EQ(random.draw(1), 0);
  EXPECT_EQ(random.draw(7), 5);
  EXPECT_EQ(random.used(), 3u);
  EXPECT_THROW(random.draw(2), DrawsExhausted);
}
