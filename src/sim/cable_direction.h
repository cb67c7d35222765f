#ifndef SIM_CABLE_DIRECTION_H_
#define SIM_CABLE_DIRECTION_H_

#include <cstddef>
#include <deque>
#include <string>

#include "sim/byte_queue.h"

/// One direction of the serial cable: bytes put in at one end come out at
/// the other one after the other, each taking 1/charsPerSecond seconds on
/// the line. A byte starts when it is put in or when the byte before it has
/// arrived, whichever is later, so an idle line saves up nothing. Times are
/// seconds on a steady clock. A rate of 0 or less is a line without delay:
/// every byte has arrived the moment it is put in.
class CableDirection {
 public:
  explicit CableDirection(double charsPerSecond)
      : secondsPerChar_(charsPerSecond > 0 ? 1 / charsPerSecond : 0) {}

  /// Puts `bytes` on the line at `at` (not before the previous put).
  void put(double at, const std::string& bytes);

  bool empty() const { return bytes_.empty(); }
  /// The bytes on the line, first the one that arrives first.
  const char* data() const { return bytes_.data(); }
  size_t size() const { return bytes_.size(); }
  /// When the first byte on the line arrives; only while !empty().
  double nextArrival() const { return runs_.front().start + secondsPerChar_; }
  /// How many of the bytes on the line have arrived by `now`.
  size_t arrivedBy(double now) const;
  /// Takes the first `n` bytes off the line (they have been passed on);
  /// returns when the last of them arrived.
  double take(size_t n);

 private:
  /// Bytes that follow each other without a gap, the first starting at
  /// `start`.
  struct Run {
    double start;
    size_t bytes;
  };

  double secondsPerChar_;
  ByteQueue bytes_;
  std::deque<Run> runs_;
  double freeAt_ = 0;  ///< when the last byte put in arrives
};

#endif  // SIM_CABLE_DIRECTION_H_
