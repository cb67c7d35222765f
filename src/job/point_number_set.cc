#include "job/point_number_set.h"

PointNumberSet::PointNumberSet(int32_t lowest, int32_t highest) : lowest_(lowest) {
  int64_t size = static_cast<int64_t>(highest) - lowest + 1;
  if (size > 0 && size <= kMostInTable) lines_.assign(static_cast<std::size_t>(size), 0);
}

bool PointNumberSet::add(int32_t number, int64_t line, int64_t* firstLine) {
  int64_t at = static_cast<int64_t>(number) - lowest_;
  if (at >= 0 && at < static_cast<int64_t>(lines_.size())) {
    uint32_t& seen = lines_[static_cast<std::size_t>(at)];
    if (seen != 0) {
      *firstLine = seen;
      return false;
    }
    seen = static_cast<uint32_t>(line < UINT32_MAX ? line : UINT32_MAX);
    return true;
  }
  int64_t& seen = others_[number];
  if (seen != 0) {
    *firstLine = seen;
    return false;
  }
  seen = line;
  return true;
}

bool PointNumberSet::contains(int32_t number) const {
  int64_t at = static_cast<int64_t>(number) - lowest_;
  if (at >= 0 && at < static_cast<int64_t>(lines_.size()))
    return lines_[static_cast<std::size_t>(at)] != 0;
  return others_.count(number) != 0;
}
