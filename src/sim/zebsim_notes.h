#ifndef SIM_ZEBSIM_NOTES_H_
#define SIM_ZEBSIM_NOTES_H_

#include <string>
#include <vector>

#include "sim/sim_options.h"

class Hp71Simulator;
class WireTrace;

/// The notes zebsim writes into its wire trace about what the simulated
/// HP-71 does: ZEB started by "1" and ended by "7", and each fault asked for
/// on the command line as it fires. look() compares the simulator with what
/// it was at the last look, so a ZEB session that starts and ends between
/// two looks goes unnoted.
class ZebsimNotes {
 public:
  /// `faults` are those `hp71` was made with; `trace` and `hp71` must
  /// outlive this.
  ZebsimNotes(WireTrace& trace, const Hp71Simulator& hp71, const SimFaults& faults)
      : trace_(trace), hp71_(hp71), faults_(faults) {}

  /// Notes what has changed in the simulator since the last look.
  void look();

 private:
  WireTrace& trace_;
  const Hp71Simulator& hp71_;
  SimFaults faults_;
  bool running_ = false;
  int lines_ = 0;
};

/// The notes of the faults that fire on the reply lines after the first
/// `before` up to and including line `after`, in the order of their lines.
/// A fault on a line the HP-71 no longer sends (silent by then) never fires.
std::vector<std::string> faultsFired(const SimFaults& faults, int before, int after);

#endif  // SIM_ZEBSIM_NOTES_H_
