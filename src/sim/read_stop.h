#ifndef SIM_READ_STOP_H_
#define SIM_READ_STOP_H_

#include <cstddef>
#include <cstdint>

/// When zebsim stops taking bytes from the device, as a far end that stops
/// reading does: after `after` bytes from the PC (-1 = never), for `seconds`
/// (0 = for good). Meanwhile what the PC sends waits in the device and the
/// PC's output queue fills. Times are seconds on a steady clock.
class ReadStop {
 public:
  ReadStop(int64_t after = -1, double seconds = 0) : after_(after), seconds_(seconds) {}

  /// The device is there from `now` on: a stop after 0 bytes starts here.
  void start(double now);
  /// How many bytes may be read at `now`: none while stopped, and never past
  /// the byte the stop comes after.
  size_t allowed(double now) const;
  /// `n` bytes were read at `now`.
  void read(double now, size_t n);
  /// Whether reading is stopped at `now`.
  bool stopped(double now) const;
  /// Seconds from `now` until reading goes on again; -1 when it is not
  /// stopped or stopped for good.
  double timeLeft(double now) const;

 private:
  int64_t after_;
  double seconds_;
  int64_t read_ = 0;
  double stoppedAt_ = -1;  ///< when the count reached `after_`; -1 = not yet
};

#endif  // SIM_READ_STOP_H_
