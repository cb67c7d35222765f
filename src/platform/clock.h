#ifndef PLATFORM_CLOCK_H_
#define PLATFORM_CLOCK_H_

/// A date and time of day on the local clock.
struct LocalTime {
  int year = 0;
  int month = 0;  ///< 1 to 12
  int day = 0;    ///< 1 to 31
  int hour = 0;   ///< 0 to 23
  int minute = 0;
  int second = 0;
  /// How far the local clock is ahead of UTC, in minutes (-60 west of
  /// Greenwich in winter, 60 in Paris).
  int utcOffsetMinutes = 0;
};

/// The time sources of the program: SystemClock reads this machine's clocks;
/// in tests a double decides what time it is.
struct Clock {
  virtual ~Clock() {}
  /// A count of seconds that only ever grows; only differences mean anything.
  virtual double monotonicSeconds() = 0;
  /// Returns no sooner than `seconds` later by monotonicSeconds().
  virtual void sleepFor(double seconds) = 0;
  /// What the local wall clock and calendar show now.
  virtual LocalTime now() = 0;
};

#endif  // PLATFORM_CLOCK_H_
