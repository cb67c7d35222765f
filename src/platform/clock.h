#ifndef PLATFORM_CLOCK_H_
#define PLATFORM_CLOCK_H_

/// The local date and time of day.
struct LocalTime {
  int year = 0;
  int month = 0;  ///< 1 to 12
  int day = 0;    ///< 1 to 31
  int hour = 0;   ///< 0 to 23
  int minute = 0;
  int second = 0;
};

/// Clocks and sleeping. Abstract so it can be mocked out for tests.
struct Clock {
  virtual ~Clock() {}
  /// Seconds on a clock that never steps back (its origin has no meaning).
  virtual double monotonicSeconds() = 0;
  /// Sleeps at least `seconds` on the monotonic clock.
  virtual void sleepFor(double seconds) = 0;
  /// The current local date and time.
  virtual LocalTime now() = 0;
};

#endif  // PLATFORM_CLOCK_H_
