#ifndef PLATFORM_SYSTEM_CLOCK_H_
#define PLATFORM_SYSTEM_CLOCK_H_

#include "platform/clock.h"

/// Seconds on the machine's monotonic clock (CLOCK_MONOTONIC), for the
/// platform code's own deadlines.
double monotonicSeconds();

/// The machine's clocks: CLOCK_MONOTONIC, and the local time zone for now().
class SystemClock : public Clock {
 public:
  double monotonicSeconds() override;
  /// Sleeps on, through signals, until the time has passed.
  void sleepFor(double seconds) override;
  LocalTime now() override;
};

#endif  // PLATFORM_SYSTEM_CLOCK_H_
