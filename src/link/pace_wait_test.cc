#include "link/pace_wait.h"

#include <gtest/gtest.h>

#include "testing/fake_clock.h"

TEST(PaceWaitTest, PausesOneTenthOfASecond) {
  FakeClock clock;
  clock.monotonic = 86399.95;  // just before midnight: the monotonic clock goes on
  paceWait(clock);
  EXPECT_NEAR(86400.05, clock.monotonic, 1e-9);
  EXPECT_GE(clock.monotonic - 86399.95, 0.1);
}

TEST(PaceWaitTest, CountedFromAnEarlierReadingEndsOneTenthAfterIt) {
  FakeClock clock;
  clock.monotonic = 500.03;
  paceWaitSince(clock, 500.0);
  EXPECT_NEAR(500.1, clock.monotonic, 1e-9);
  paceWaitSince(clock, 400.0);  // long past: no sleep at all
  EXPECT_NEAR(500.1, clock.monotonic, 1e-9);
  EXPECT_EQ(1u, clock.sleeps.size());
}
