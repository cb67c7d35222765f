#ifndef SIM_ZEB_OUTPUT_H_
#define SIM_ZEB_OUTPUT_H_

#include <string>

#include "sim/sim_options.h"

/// The HP-71's side of the cable going to the PC: reply lines queue up here,
/// with the faults asked for applied as they go out.
class ZebOutput {
 public:
  explicit ZebOutput(const SimFaults& faults) : faults_(faults) {}

  /// Queues the text and CR LF, unless a fault changes or swallows it.
  void sendLine(const std::string& text);

  bool empty() const { return bytes_.empty(); }
  /// Takes every queued byte.
  std::string take();
  /// Reply lines sent so far, swallowed ones included.
  int linesSent() const { return lines_; }
  /// True once the HP-71 has fallen silent for good.
  bool silent() const { return silent_; }
  /// True when the last reply line went out with its CR LF (garbage
  /// included), so the PC can have read it; false before the first.
  bool lastLineWhole() const { return lastWhole_; }

 private:
  SimFaults faults_;
  std::string bytes_;
  int lines_ = 0;
  bool silent_ = false;
  bool lastWhole_ = false;
};

#endif  // SIM_ZEB_OUTPUT_H_
