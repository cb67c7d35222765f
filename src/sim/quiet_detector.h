#ifndef SIM_QUIET_DETECTOR_H_
#define SIM_QUIET_DETECTOR_H_

/// Decides, for a simulator served over a real line, when the PC has ended a
/// data line that comes without a line end: once no byte has arrived for
/// `quietSeconds`; and, for an empty data line (no byte at all), once the
/// PC has sent no byte for `emptyLineSeconds` since the last reply left.
/// Times are seconds on a steady clock.
class QuietDetector {
 public:
  QuietDetector(double quietSeconds = 0.03, double emptyLineSeconds = 0.5)
      : quiet_(quietSeconds), emptyLine_(emptyLineSeconds) {}

  void byteReceived(double now) { lastByte_ = now; }
  /// The last byte of a reply has left for the PC.
  void replySent(double now) {
    lastReply_ = now;
    emptyLineGiven_ = false;
  }

  enum Due { kNothing, kQuiet, kEmptyLine };
  /// What the simulator is to be told at `now`; each quiet point is due
  /// once. `dataLineOpen` and `expectsDataLine` are the simulator's.
  Due due(double now, bool dataLineOpen, bool expectsDataLine);
  /// Seconds from `now` until something is due; -1 when nothing will be.
  double timeLeft(double now, bool dataLineOpen, bool expectsDataLine) const;

 private:
  double quiet_;
  double emptyLine_;
  double lastByte_ = 0;
  double lastReply_ = 0;
  bool emptyLineGiven_ = false;  ///< since the last reply
};

#endif  // SIM_QUIET_DETECTOR_H_
