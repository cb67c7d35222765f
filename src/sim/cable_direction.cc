/*
 * Works out arrival times from runs of back-to-back bytes instead of a time for each byte. put
 * extends the last run or opens a new one, arrivedBy counts through the runs, and take shortens
 * them in step with bytes_.
 */
#include "sim/cable_direction.h"

#include <cmath>

void CableDirection::put(double at, const std::string& bytes) {
  if (bytes.empty()) return;
  bytes_.append(bytes);
  // At 10 ms a byte, bytes put at 10.005 on a line busy until 10.02 join the last run and so start
  // at 10.02.
  if (!runs_.empty() && at <= freeAt_) {
    runs_.back().bytes += bytes.size();
  } else {
    runs_.push_back({at > freeAt_ ? at : freeAt_, bytes.size()});
  }
  const Run& last = runs_.back();
  freeAt_ = last.start + last.bytes * secondsPerChar_;
}

size_t CableDirection::arrivedBy(double now) const {
  if (secondsPerChar_ == 0) return bytes_.size();
  size_t arrived = 0;
  for (const Run& run : runs_) {
    if (now < run.start + secondsPerChar_) break;
    // A tiny allowance keeps a byte due at exactly `now` from being lost to
    // rounding.
    double due = std::floor((now - run.start) / secondsPerChar_ + 1e-9);
    if (due < static_cast<double>(run.bytes)) return arrived + static_cast<size_t>(due);
    arrived += run.bytes;
  }
  return arrived;
}

double CableDirection::take(size_t n) {
  double last = freeAt_;
  bytes_.drop(n);
  while (n > 0 && !runs_.empty()) {
    Run& run = runs_.front();
    size_t k = n < run.bytes ? n : run.bytes;
    last = run.start + k * secondsPerChar_;
    // The rest keeps its schedule: 3 bytes taken from a run begun at 10.0 leave it starting at
    // 10.03.
    run.start = last;
    run.bytes -= k;
    n -= k;
    if (run.bytes == 0) runs_.pop_front();
  }
  return last;
}
