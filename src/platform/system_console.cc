#include "platform/system_console.h"

#include "platform/console_keys.h"
#include "platform/serial_port.h"
#include "platform/system_clock.h"

namespace {

double monotonicMs() { return monotonicSeconds() * 1e3; }

}  // namespace

bool SystemConsole::waitForKeyOrPort(SerialPort* port, int timeoutMs) {
  return waitOnPort(port, false, timeoutMs);
}

bool SystemConsole::waitForKeyOrRoom(SerialPort* port, int timeoutMs) {
  return waitOnPort(port, true, timeoutMs);
}

bool SystemConsole::waitOnPort(SerialPort* port, bool room, int timeoutMs) {
  double until = monotonicMs() + timeoutMs;
  for (bool roomTold = false;;) {
    beforeLook();
    if (stopPending() != 0) return false;
    if (keyWaiting()) return true;
    if (!room && port != nullptr && port->available() > 0) return true;
    if (inputClosed_) {
      ended_ = true;
      return false;
    }
    if (roomTold) return true;
    // The port's look just now (available()) leaves what to watch.
    intptr_t handle = port != nullptr && (!room || watchesRoom()) ? port->waitHandle() : -1;
    int wait = port != nullptr && handle == -1 ? portLookMs() : -1;
    if (timeoutMs >= 0) {
      double left = until - monotonicMs();
      if (left <= 0) return true;
      if (wait < 0 || left < wait) wait = static_cast<int>(left) + 1;
    }
    bool portReady = false;
    waitForInputOrPort(wait, handle, room, &portReady);
    // A port with nothing to watch is tried again by the caller's write,
    // unless the wait has brought a stop or the end of the input.
    roomTold = room && port != nullptr && (portReady || handle == -1);
  }
}

std::string SystemConsole::readLine() { return readLineLooking(nullptr, -1); }

std::string SystemConsole::readLineLooking(const std::function<void()>& look, int everyMs) {
  std::string line;
  while (waitForKeyOrPort(nullptr, look ? everyMs : -1)) {
    if (look) look();
    Key key = takeKey();
    if (key.empty()) continue;  // the look's time, no key
    std::string echo;
    if (editLine(&line, key, &echo)) break;
    print(echo);
  }
  printLine("");
  flush();  // the answer stands on the screen while the program works on it
  return line;
}

int SystemConsole::stopStatus() const {
  int stop = stopPending();
  if (stop != 0) return stop;
  return ended_ ? 0 : -1;
}
