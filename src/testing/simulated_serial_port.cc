/*
 * Installs a callback that runs the simulator inside the port's write, without a thread.
 */
#include "testing/simulated_serial_port.h"

#include "sim/hp71_simulator.h"
#include "testing/fake_serial_port.h"

void attach(FakeSerialPort& port, Hp71Simulator& hp71) {
  port.peer = [&port, &hp71](const std::string& bytes) {
    hp71.receive(bytes);
    hp71.lineQuiet();
    if (hp71.hasOutput()) port.deliver(hp71.takeOutput());
  };
}
