#include "sim/quiet_detector.h"

double QuietDetector::timeLeft(double now, bool dataLineOpen, bool expectsDataLine) const {
  double at;
  if (dataLineOpen)
    at = lastByte_ + quiet_;
  else if (expectsDataLine && armed_)
    at = lastReply_ + emptyLine_;
  else
    return -1;
  return at > now ? at - now : 0;
}

QuietDetector::Due QuietDetector::due(double now, bool dataLineOpen, bool expectsDataLine) {
  if (timeLeft(now, dataLineOpen, expectsDataLine) != 0) return kNothing;
  armed_ = false;
  return dataLineOpen ? kQuiet : kEmptyLine;
}
