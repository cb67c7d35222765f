#ifndef PLATFORM_HANG_UP_WATCH_H_
#define PLATFORM_HANG_UP_WATCH_H_

#include <string>

/// Tells a line whose far end has hung up for a moment from a device that has
/// gone. The port reports each look that finds the line hung up (seen()) and
/// each character that passes (cleared()). A hang-up seen on every look for
/// kVanishSeconds, with no character in between, is a device that has gone: a
/// pulled USB adapter or a closed pseudo-terminal never comes back, while a
/// single odd report from a driver does not end a session.
class HangUpWatch {
 public:
  /// How long a hang-up must last before the device counts as gone.
  static constexpr double kVanishSeconds = 0.5;

  /// A look at monotonic time `now` found the line hung up. `reason` (what
  /// the device reported) is kept from the first look of a hang-up only.
  void seen(double now, const std::string& reason);
  /// A character has passed: the line is up again.
  void cleared() { hungUp_ = false; }
  bool hungUp() const { return hungUp_; }
  /// True, with the first look's reason in *reason (when not nullptr), once
  /// the hang-up has lasted kVanishSeconds.
  bool vanished(std::string* reason) const;

 private:
  bool hungUp_ = false;
  double since_ = 0;     ///< the first look that found the hang-up
  double lastSeen_ = 0;  ///< the latest look that found it
  std::string reason_;   ///< what the device reported
};

#endif  // PLATFORM_HANG_UP_WATCH_H_
