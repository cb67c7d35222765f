/*
 * Keeps a set of point numbers as runs of consecutive numbers and words it as a short list. add()
 * leaves the runs ascending, disjoint and never adjacent, which its binary search relies on, and
 * returns false for a number already held.
 */
#include "coordxfer/point_number_runs.h"

#include <algorithm>

bool PointNumberRuns::add(int32_t n) {
  int64_t v = n;
  if (runs_.empty() || v > int64_t{runs_.back().last} + 1) {
    runs_.push_back({n, n});
    return true;
  }
  if (v == int64_t{runs_.back().last} + 1) {
    runs_.back().last = n;
    return true;
  }
  // The first run that ends at n - 1 or later: n joins it, goes before it,
  // or is in it.
  auto at = std::lower_bound(runs_.begin(), runs_.end(), v,
                             [](const Run& r, int64_t x) { return int64_t{r.last} + 1 < x; });
  // `at` is a real run here, since numbers past the last run have already returned.
  if (at->first <= n && n <= at->last) return false;
  if (v == int64_t{at->last} + 1) {
    at->last = n;
    auto next = at + 1;
    // Adding 4 to 1-3 and 5-7 first gives 1-4, which then touches 5-7 and becomes 1-7.
    if (next != runs_.end() && int64_t{next->first} == v + 1) {
      at->last = next->last;
      runs_.erase(next);
    }
  } else if (v == int64_t{at->first} - 1) {
    at->first = n;
  } else {
    runs_.insert(at, {n, n});
  }
  return true;
}

// `shown` limits runs, but "more" counts numbers: 1-3, 5 and 8-9 with `shown` 1 give "1 to 3 and 3
// more".
std::string PointNumberRuns::text(size_t shown) const {
  auto runText = [](const Run& r) {
    return r.first == r.last ? std::to_string(r.first)
                             : std::to_string(r.first) + " to " + std::to_string(r.last);
  };
  size_t listed = std::min(shown, runs_.size());
  int64_t more = 0;
  for (size_t i = listed; i < runs_.size(); ++i)
    more += int64_t{runs_[i].last} - runs_[i].first + 1;
  std::string out;
  for (size_t i = 0; i < listed; ++i) {
    if (i > 0) out += more == 0 && i + 1 == listed ? " and " : ", ";
    out += runText(runs_[i]);
  }
  if (more > 0) out += " and " + std::to_string(more) + " more";
  return out;
}
