/*
 * Checks that elapsed time is signed and stays right when the 32-bit counter wraps.
 */
#include <gtest/gtest.h>

#include <climits>

#include "services/Clock.h"

namespace {

TEST(Clock, ElapsedIsASigned32BitDifference) {
  EXPECT_EQ(Clock::Elapsed(100, 250), 150);
  EXPECT_EQ(Clock::Elapsed(250, 100), -150);
  EXPECT_EQ(Clock::Elapsed(INT32_MAX - 10, INT32_MIN + 9), 20);
}

}  // namespace
