#ifndef JOB_POINT_NUMBER_SET_H_
#define JOB_POINT_NUMBER_SET_H_

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

/// The point numbers of a job seen so far, one bit each: a million numbers
/// take 125 KB. The bits cover kMostInTable numbers from a base that the
/// first number sets (0 for the numbers that jobs hold, from 1 up), and grow
/// as higher numbers come; numbers outside them, which few jobs hold, go
/// into a hash set.
class PointNumberSet {
 public:
  static constexpr int64_t kMostInTable = int64_t{1} << 23;  ///< 1 MB of bits

  /// Adds `number`; false when it was there already.
  bool add(int32_t number);
  bool contains(int32_t number) const;

 private:
  /// Where `number` lies in the bits, -1 when outside them.
  int64_t bitOf(int32_t number) const;

  bool based_ = false;
  int64_t base_ = 0;
  std::vector<uint64_t> bits_;
  std::unordered_set<int32_t> others_;
};

#endif  // JOB_POINT_NUMBER_SET_H_
