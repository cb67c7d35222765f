#ifndef TESTING_WRITE_WHOLE_H_
#define TESTING_WRITE_WHOLE_H_

#include <poll.h>

#include <string_view>

#include "platform/machine_serial_port.h"
#include "platform/system_clock.h"

/// For tests of a port on a real descriptor: hands all of `bytes` to `port`,
/// waiting on waitHandle() for room. False when the port stops taking them (it is
/// closed or hung up, or has had no room for `seconds`: a guard against
/// hanging, not a speed goal).
inline bool writeWhole(MachineSerialPort& port, std::string_view bytes, double seconds = 20) {
  double end = monotonicSeconds() + seconds;
  while (!bytes.empty()) {
    bytes.remove_prefix(port.writeSome(bytes));
    if (bytes.empty()) break;
    pollfd p = {static_cast<int>(port.waitHandle()), POLLOUT, 0};
    if (p.fd < 0 || monotonicSeconds() > end) return false;
    poll(&p, 1, 100);
  }
  return true;
}

#endif  // TESTING_WRITE_WHOLE_H_
