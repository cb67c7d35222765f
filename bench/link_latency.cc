// How fast the line exchange reacts, on the real terminal and serial port
// code over pseudo-terminals: a reply's LF to receiveLine returning, ESC to
// "7" on the line, and the length of the pacing pause.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "link/link_port.h"
#include "link/pace_wait.h"
#include "platform/posix/posix_console.h"
#include "platform/machine_serial_port.h"
#include "platform/system_clock.h"
#include "program/program_exit.h"
#include "testing/test_pty.h"

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void report(const char* what, double value, const char* goal, bool met) {
  printf("%-48s %9.3f ms   goal %s   %s\n", what, value * 1000, goal, met ? "met" : "MISSED");
}

}  // namespace

int main() {
  const int kRuns = 20;
  TestPty line, keyboard;
  PosixConsole console(keyboard.slave, keyboard.slave);
  MachineSerialPort port("bench");
  SystemClock clock;
  LinkPort link(port, console, clock, PortDevices{line.slavePath, line.slavePath});
  std::string err;
  if (!link.open(&err)) {
    fprintf(stderr, "%s\n", err.c_str());
    return 1;
  }

  // A reply's LF arriving to receiveLine returning it.
  std::vector<double> replies;
  for (int i = 0; i < kRuns; ++i) {
    double sent = 0;
    std::thread hp71([&] {
      usleep(20000);
      sent = monotonicSeconds();
      if (write(line.master, "REPLY\r\n", 7) != 7) perror("write");
    });
    link.receiveLine();
    double done = monotonicSeconds();
    hp71.join();
    replies.push_back(done - sent);
  }

  // ESC pressed while a reply is awaited to "7" CR LF on the line.
  std::vector<double> escapes;
  for (int i = 0; i < kRuns; ++i) {
    if (!link.isOpen()) link.open();
    double pressed = 0, arrived = 0;
    std::thread operatorAndHp71([&] {
      usleep(20000);
      pressed = monotonicSeconds();
      if (write(keyboard.master, "\x1b", 1) != 1) perror("write");
      line.receiveUntil("7\r\n");
      arrived = monotonicSeconds();
    });
    try {
      link.receiveLine();
    } catch (const ProgramExit&) {
    }
    operatorAndHp71.join();
    escapes.push_back(arrived - pressed);
  }
  console.restore();

  // The pacing pause.
  std::vector<double> pauses;
  for (int i = 0; i < kRuns; ++i) {
    double start = monotonicSeconds();
    paceWait(clock);
    pauses.push_back(monotonicSeconds() - start);
  }

  printf("median of %d runs each\n", kRuns);
  double r = median(replies), e = median(escapes), p = median(pauses);
  double shortest = *std::min_element(pauses.begin(), pauses.end());
  report("reply LF to receiveLine returning", r, "< 5 ms", r < 0.005);
  report("ESC to \"7\" CR LF on the line", e, "< 5 ms", e < 0.005);
  report("paceWait, shortest", shortest, ">= 100 ms", shortest >= 0.1);
  report("paceWait, median", p, "< 101 ms", p < 0.101);
  return 0;
}
