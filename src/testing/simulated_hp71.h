#ifndef TESTING_SIMULATED_HP71_H_
#define TESTING_SIMULATED_HP71_H_

#include "sim/hp71_simulator.h"
#include "sim/hp71_store.h"
#include "sim/sim_options.h"
#include "testing/test_program.h"

/// For in-process scenario tests: a simulated HP-71 holding `store`, at the
/// other end of the test program's port, already connected (the connect
/// command sent and its four reply lines read) when the constructor returns.
struct SimulatedHp71 {
  explicit SimulatedHp71(TestProgram& t, Hp71Store initial = {}, SimOptions options = {});

  Hp71Store store;
  Hp71Simulator hp71;
};

#endif  // TESTING_SIMULATED_HP71_H_
