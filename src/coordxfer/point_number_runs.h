#ifndef COORDXFER_POINT_NUMBER_RUNS_H_
#define COORDXFER_POINT_NUMBER_RUNS_H_

#include <cstdint>
#include <string>
#include <vector>

/// A set of point numbers kept as runs of consecutive numbers, so that a
/// stream of points in order takes one run and adding the next number costs
/// a comparison.
class PointNumberRuns {
 public:
  struct Run {
    int32_t first;
    int32_t last;
  };

  /// Adds n; false when the set already held it.
  bool add(int32_t n);
  bool empty() const { return runs_.empty(); }
  void clear() { runs_.clear(); }
  /// In ascending order, apart and not touching.
  const std::vector<Run>& runs() const { return runs_; }

  /// The numbers as a reader takes them: "7", "5 to 9", "5 to 9, 11 and 14
  /// to 20"; past `shown` runs the rest are counted: "..., 30 and 12 more".
  std::string text(size_t shown = 5) const;

 private:
  std::vector<Run> runs_;
};

#endif  // COORDXFER_POINT_NUMBER_RUNS_H_
