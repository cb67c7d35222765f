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
