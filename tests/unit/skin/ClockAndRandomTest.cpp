/*
 * Checks the random generator's fixed output sequence and the clock's time difference across
 * 32-bit overflow.
 */
#include <gtest/gtest.h>

#include <climits>

#include "behaviour/RandomSource.h"
#include "services/Clock.h"

namespace {

TEST(RandomSource, FollowsTheRuntimeGeneratorFromStateOne) {
  // The first outputs of the original runtime's rand() without srand.
  RandomSource random;
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int value : expected) EXPECT_EQ(random.Rand(), value);
  // Seeding with 1 restarts the sequence a new generator begins with.
  random.Srand(1);
  EXPECT_EQ(random.Rand(), 41);
  random.Srand(0);
  EXPECT_EQ(random.Rand(), 38);
}

TEST(Clock, ElapsedIsASigned32BitDifference) {
  EXPECT_EQ(Clock::Elapsed(100, 250), 150);
  EXPECT_EQ(Clock::Elapsed(250, 100), -150);
  // 10 steps to the maximum, 1 across the wrap, 9 more.
  EXPECT_EQ(Clock::Elapsed(INT32_MAX - 10, INT32_MIN + 9), 20);
}

}  // namespace
