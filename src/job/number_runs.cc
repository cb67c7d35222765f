/*
 * Sorts the numbers and drops duplicates so that one pass finds the runs, then writes them up to
 * the limit.
 */
#include "job/number_runs.h"

#include <algorithm>

std::string numberRuns(std::vector<int32_t> numbers, size_t most) {
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  std::string text;
  size_t runs = 0;
  size_t i = 0;
  for (; i < numbers.size() && runs < most; ++runs) {
    // The largest number is last after the sort, so the size check ends the run before 1 is added
    // to it.
    size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!text.empty()) text += ", ";
    text += std::to_string(numbers[i]);
    // 8, 9 becomes "8, 9", but 8, 9, 10 becomes "8 to 10".
    if (j > i) text += (j == i + 1 ? ", " : " to ") + std::to_string(numbers[j]);
    i = j + 1;
  }
  // Counts the numbers left, not the runs.
  if (i < numbers.size()) text += ", and " + std::to_string(numbers.size() - i) + " more";
  return text;
}
