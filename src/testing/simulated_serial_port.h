#ifndef TESTING_SIMULATED_SERIAL_PORT_H_
#define TESTING_SIMULATED_SERIAL_PORT_H_

class FakeSerialPort;
class Hp71Simulator;

/// Puts `hp71` at the other end of `port`: each write of the PC reaches the
/// simulator as one whole line form (the line goes quiet after it), and the
/// replies are waiting in the port when the write returns. Both must outlive
/// the attachment.
void attach(FakeSerialPort& port, Hp71Simulator& hp71);

#endif  // TESTING_SIMULATED_SERIAL_PORT_H_
