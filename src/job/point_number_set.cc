/*
 * Each number lives either in the bit table or in the hash set, and bitOf() decides which for
 * add() and contains() alike. The first add() fixes the base for good, since the bits already set
 * count from it.
 */
#include "job/point_number_set.h"

#include <algorithm>

int64_t PointNumberSet::bitOf(int32_t number) const {
  // Widened first, so that numbers far apart cannot overflow the subtraction.
  int64_t at = static_cast<int64_t>(number) - base_;
  return at >= 0 && at < kMostInTable ? at : -1;
}

bool PointNumberSet::add(int32_t number) {
  if (!based_) {
    // The bits start at 0 for the numbers jobs hold; a job of high numbers
    // has them start at its first.
    based_ = true;
    // Rounds down to a multiple of 65536: 50000000 gives 49938432, which leaves room for somewhat
    // lower numbers.
    base_ = number >= 0 && number < kMostInTable ? 0 : number & ~int64_t{0xFFFF};
  }
  int64_t at = bitOf(number);
  if (at < 0) return others_.insert(number).second;
  size_t word = static_cast<size_t>(at / 64);
  if (word >= bits_.size()) {
    // Doubles from 1024 words up to the cap of 131072; `word` is always below the cap because
    // bitOf() has checked the range.
    size_t size = std::max<size_t>(bits_.size() * 2, 1024);
    while (size <= word) size *= 2;
    bits_.resize(std::min<size_t>(size, static_cast<size_t>(kMostInTable / 64)), 0);
  }
  uint64_t bit = uint64_t{1} << (at % 64);
  if (bits_[word] & bit) return false;
  bits_[word] |= bit;
  return true;
}

bool PointNumberSet::contains(int32_t number) const {
  int64_t at = bitOf(number);
  if (at < 0) return others_.count(number) != 0;
  size_t word = static_cast<size_t>(at / 64);
  // A word past the grown table means that the number was never added.
  return word < bits_.size() && (bits_[word] >> (at % 64) & 1) != 0;
}
