#include "coordxfer/point_number_runs.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>

namespace {

struct Added {
  std::string text;
  std::string refused;  ///< the numbers add() found already there
};

Added addAll(std::initializer_list<int32_t> numbers, size_t shown = 5) {
  PointNumberRuns runs;
  Added added;
  for (int32_t n : numbers)
    if (!runs.add(n)) added.refused += std::to_string(n) + " ";
  added.text = runs.text(shown);
  // The runs stay in order, apart and not touching.
  for (size_t i = 1; i < runs.runs().size(); ++i)
    EXPECT_LT(int64_t{runs.runs()[i - 1].last} + 1, runs.runs()[i].first) << added.text;
  return added;
}

TEST(PointNumberRunsTest, RunsMergeAndANumberIsHeldOnce) {
  struct Case {
    std::initializer_list<int32_t> numbers;
    const char* text;
    const char* refused;
  } cases[] = {
      {{}, "", ""},
      {{7}, "7", ""},
      {{3, 4, 5, 6, 7, 8, 9}, "3 to 9", ""},
      // A second pass over part of the first.
      {{3, 4, 5, 6, 7, 8, 9, 5, 6, 7, 8, 9, 10, 11, 12}, "3 to 12", "5 6 7 8 9 "},
      {{9, 8, 7, 3}, "3 and 7 to 9", ""},
      {{1, 3, 2}, "1 to 3", ""},  // a gap filled joins two runs
      {{5, 1, 5, 1, 3}, "1, 3 and 5", "5 1 "},
      {{10, 20, 30, 4, 5}, "4 to 5, 10, 20 and 30", ""},
      {{INT_MAX, INT_MAX - 1, 1}, "1 and 2147483646 to 2147483647", ""},
  };
  for (const Case& c : cases) {
    Added added = addAll(c.numbers);
    EXPECT_EQ(c.text, added.text);
    EXPECT_EQ(c.refused, added.refused) << c.text;
  }
  EXPECT_EQ("1, 3, 5 and 10 more", addAll({1, 3, 5, 7, 9, 11, 20, 21, 22, 23, 24, 25, 26}, 3).text);
}

}  // namespace
