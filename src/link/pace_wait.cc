/*
 * Waits out a fixed deadline, sleeping again for the remainder whenever sleepFor() returns early.
 */
#include "link/pace_wait.h"

#include "platform/clock.h"

void paceWait(Clock& clock) {
  const double end = clock.monotonicSeconds() + 0.1;
  for (;;) {
    double now = clock.monotonicSeconds();
    if (now >= end) return;
    clock.sleepFor(end - now);
  }
}
