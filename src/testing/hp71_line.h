#ifndef TESTING_HP71_LINE_H_
#define TESTING_HP71_LINE_H_

#include <errno.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/system_clock.h"
#include "testing/test_pty.h"

/// The HP-71's end of a cable, played by the test on a pseudo-terminal
/// (on its master; the program opens the slave device). The line is raw
/// from the start, as a serial device's would be.
struct Hp71Line : TestPty {
  /// What a 2400 bit/s cable carries: 10 bits a character.
  static constexpr double kCharsPerSecond = 240;

  Hp71Line() {
    termios t;
    if (!ok() || tcgetattr(slave, &t) != 0) return;
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
  }

  /// Reads what the PC sends until `size` bytes have come, taking them no
  /// faster than the cable carries them for the first `slowSeconds`, and as
  /// they come after that; what has come when `seconds` have passed or the
  /// master cannot be read (a guard against hanging, not a speed goal).
  std::string receiveAtCablePace(size_t size, double slowSeconds = 1e9, double seconds = 60) {
    std::string out;
    const double start = monotonicSeconds();
    while (out.size() < size) {
      double elapsed = monotonicSeconds() - start;
      if (elapsed > seconds) break;
      size_t allowed = size;
      if (elapsed < slowSeconds)
        allowed = std::min(size, static_cast<size_t>(elapsed * kCharsPerSecond) + 1);
      if (out.size() >= allowed) {
        poll(nullptr, 0, static_cast<int>(1000 / kCharsPerSecond) + 1);  // the next character
        continue;
      }
      pollfd p = {master, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[4096];
      ssize_t n = ::read(master, buf, std::min(sizeof buf, allowed - out.size()));
      if (n > 0) {
        out.append(buf, static_cast<size_t>(n));
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        break;
      }
    }
    return out;
  }
};

#endif  // TESTING_HP71_LINE_H_
