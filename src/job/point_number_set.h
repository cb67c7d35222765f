#ifndef JOB_POINT_NUMBER_SET_H_
#define JOB_POINT_NUMBER_SET_H_

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

/// The point numbers of a job seen so far, each with the line it was first
/// seen on. Numbers from `lowest` to `highest` (the range a first reading of
/// the file found) are kept in a table of that range, so that the memory
/// follows the range, not the count of points; a range beyond
/// kMostInTable, and numbers outside the range, go into a map.
class PointNumberSet {
 public:
  static constexpr int64_t kMostInTable = int64_t{1} << 23;

  PointNumberSet(int32_t lowest, int32_t highest);
  /// Adds `number` seen on `line`; false when it was seen before, with the
  /// line of its first sight in *firstLine.
  bool add(int32_t number, int64_t line, int64_t* firstLine);
  bool contains(int32_t number) const;

 private:
  int32_t lowest_ = 0;
  std::vector<uint32_t> lines_;  ///< 0 = not seen; lines beyond 32 bits as the highest
  std::unordered_map<int32_t, int64_t> others_;
};

#endif  // JOB_POINT_NUMBER_SET_H_
