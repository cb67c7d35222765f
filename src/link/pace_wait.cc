/*
 * Sleeps in a loop until 0.1 s past the starting reading, rereading the clock after each sleep.
 */
#include "link/pace_wait.h"

#include "platform/clock.h"

void paceWait(Clock& clock) { paceWaitSince(clock, clock.monotonicSeconds()); }

void paceWaitSince(Clock& clock, double since) {
  const double end = since + 0.1;
  for (;;) {
    double now = clock.monotonicSeconds();
    if (now >= end) return;
    clock.sleepFor(end - now);
  }
}
