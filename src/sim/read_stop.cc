/*
 * Counts the bytes read and, once they reach the limit, allows none until the set time has passed;
 * after that the limit no longer applies.
 */
#include "sim/read_stop.h"

#include <limits>

void ReadStop::start(double now) {
  if (after_ == 0 && stoppedAt_ < 0) stoppedAt_ = now;
}

bool ReadStop::stopped(double now) const {
  if (after_ < 0 || read_ < after_) return false;
  return seconds_ <= 0 || stoppedAt_ < 0 || now < stoppedAt_ + seconds_;
}

size_t ReadStop::allowed(double now) const {
  if (stopped(now)) return 0;
  if (after_ < 0 || read_ >= after_) return std::numeric_limits<size_t>::max();
  // With a limit of 10 and 7 bytes read, 3 are allowed, so reading halts exactly at the limit.
  return static_cast<size_t>(after_ - read_);
}

void ReadStop::read(double now, size_t n) {
  read_ += static_cast<int64_t>(n);
  if (after_ >= 0 && read_ >= after_ && stoppedAt_ < 0) stoppedAt_ = now;
}

double ReadStop::timeLeft(double now) const {
  if (seconds_ <= 0 || !stopped(now)) return -1;
  return stoppedAt_ < 0 ? seconds_ : stoppedAt_ + seconds_ - now;
}
