#ifndef TESTING_MONOTONIC_SECONDS_H_
#define TESTING_MONOTONIC_SECONDS_H_

#include "platform/system_clock.h"

/// Seconds on the machine's monotonic clock, for the deadlines that keep a
/// test from hanging.
inline double monotonicSeconds() { return SystemClock().monotonicSeconds(); }

#endif  // TESTING_MONOTONIC_SECONDS_H_
