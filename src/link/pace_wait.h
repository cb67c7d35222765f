#ifndef LINK_PACE_WAIT_H_
#define LINK_PACE_WAIT_H_

struct Clock;

/// The pacing pause made after a reply and before a line sent right after it:
/// 0.1 s from its start on the monotonic clock, whatever the wall clock does.
void paceWait(Clock& clock);

/// The pacing pause counted from `since`, a reading of clock.monotonicSeconds()
/// taken when the reply arrived: it ends 0.1 s after that, so that work done
/// between the reply and the pause (the screen) does not lengthen it.
void paceWaitSince(Clock& clock, double since);

#endif  // LINK_PACE_WAIT_H_
