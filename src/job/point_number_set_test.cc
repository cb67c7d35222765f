#include "job/point_number_set.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PointNumberSetTest, EachNumberIsNewOnceWhereverItLies) {
  // The first number places the bits: a job from 1 up, and a job of high
  // numbers, whose low and far numbers then lie outside them. No number's
  // next one is in its job.
  const std::vector<std::vector<int32_t>> jobs = {
      {1, 63, 65, 1000000, 8388607, 8388609, 2147483646, -3},
      {50000000, 50000002, 58388607, 7, -2147483647 - 1},
  };
  for (const std::vector<int32_t>& numbers : jobs) {
    PointNumberSet set;
    for (int32_t n : numbers) {
      EXPECT_FALSE(set.contains(n)) << n;
      EXPECT_TRUE(set.add(n)) << n;
    }
    for (int32_t n : numbers) {
      EXPECT_TRUE(set.contains(n)) << n;
      EXPECT_FALSE(set.add(n)) << n;
      EXPECT_FALSE(set.contains(n + 1)) << n;
    }
  }
}

}  // namespace
