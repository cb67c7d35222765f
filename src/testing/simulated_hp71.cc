/*
 * Attaches the simulator before sending the connect command, because the replies are delivered
 * during that write.
 */
#include "testing/simulated_hp71.h"

#include <utility>

#include "testing/simulated_serial_port.h"

SimulatedHp71::SimulatedHp71(TestProgram& t, Hp71Store initial, SimOptions options)
    : store(std::move(initial)), hp71(store, std::move(options)) {
  attach(t.port, hp71);
  t.link.sendLine("1");
  for (int i = 0; i < 4; ++i) t.link.receiveLine();
}
