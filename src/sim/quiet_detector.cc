/*
 * Works out both deadlines in timeLeft(), so that due() and a caller's waiting time cannot
 * disagree.
 */
#include "sim/quiet_detector.h"

double QuietDetector::timeLeft(double now, bool dataLineOpen, bool expectsDataLine) const {
  double at;
  if (dataLineOpen)
    at = lastByte_ + quiet_;
  else if (expectsDataLine && lastReply_ > lastByte_ && !emptyLineGiven_)
    at = lastReply_ + emptyLine_;
  else
    return -1;
  return at > now ? at - now : 0;
}

QuietDetector::Due QuietDetector::due(double now, bool dataLineOpen, bool expectsDataLine) {
  // Only 0 means due; -1 means that nothing is awaited.
  if (timeLeft(now, dataLineOpen, expectsDataLine) != 0) return kNothing;
  if (dataLineOpen) return kQuiet;
  emptyLineGiven_ = true;
  return kEmptyLine;
}
