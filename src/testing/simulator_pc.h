#ifndef TESTING_SIMULATOR_PC_H_
#define TESTING_SIMULATOR_PC_H_

#include <string>

#include "sim/hp71_simulator.h"

/// For tests of the simulator itself: plays the PC without a port. Each
/// write() is one write of the PC, after which the line goes quiet; it
/// returns what the HP-71 answered.
struct SimulatorPc {
  explicit SimulatorPc(Hp71Simulator& hp71) : hp71(hp71) {}
  std::string write(const std::string& bytes) {
    hp71.receive(bytes);
    hp71.lineQuiet();
    return hp71.takeOutput();
  }
  Hp71Simulator& hp71;
};

#endif  // TESTING_SIMULATOR_PC_H_
