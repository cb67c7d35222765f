/*
 * Feeds number sequences through the runs and reads them back, checking run count and order.
 */
#include "coordxfer/arrival_runs.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

TEST(ArrivalRunsTest, GivesTheNumbersBackInTheOrderTheyCameAndKeepsARunForEachBreak) {
  const std::vector<int32_t> cases[] = {
      {},
      {7},
      {1, 2, 3, 4},
      {5, 6, 7, 3, 4, 9, 9, 8},
      {INT32_MAX - 1, INT32_MAX, INT32_MIN, INT32_MIN + 1},
  };
  // The fourth case makes five runs, 5-7, 3-4, 9, 9 and 8; in the last, INT32_MAX does not
  // continue into INT32_MIN.
  const size_t runs[] = {0, 1, 1, 5, 2};
  for (size_t i = 0; i < std::size(cases); ++i) {
    ArrivalRuns numbers;
    for (int32_t n : cases[i]) numbers.add(n);
    EXPECT_EQ(runs[i], numbers.runs().size()) << i;
    std::vector<int32_t> back;
    ArrivalRuns::Reader reader = numbers.reader();
    for (int32_t n; reader.next(&n);) back.push_back(n);
    EXPECT_EQ(cases[i], back) << i;
  }
}

}  // namespace
