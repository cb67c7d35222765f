#ifndef LINK_PACE_WAIT_H_
#define LINK_PACE_WAIT_H_

struct Clock;

/// The pacing pause made after a reply and before a line sent right after it:
/// 0.1 s from its start on the monotonic clock, whatever the wall clock does.
void paceWait(Clock& clock);

#endif  // LINK_PACE_WAIT_H_
