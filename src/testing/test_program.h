#ifndef TESTING_TEST_PROGRAM_H_
#define TESTING_TEST_PROGRAM_H_

#include <functional>

#include "link/link_port.h"
#include "program/program_context.h"
#include "program/program_exit.h"
#include "testing/fake_clock.h"
#include "testing/fake_console.h"
#include "testing/fake_serial_port.h"
#include "testing/string_printer.h"

/// Runs `f`; returns the exit status when it ends the program through the
/// abort sequence, -1 when it returns.
inline int exitStatusOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ProgramExit& e) {
    return e.status;
  }
  return -1;
}

/// The program's context on test doubles, for scenario tests: scripted keys,
/// recorded screens, a serial port whose other end the test plays (or a
/// simulated HP-71 attached to `port`), printed bytes and a still clock.
struct TestProgram {
  TestProgram() { link.open(); }

  /// Runs `f`; returns the exit status when it ends the program through the
  /// abort sequence, -1 when it returns.
  int run(const std::function<void()>& f) { return exitStatusOf(f); }

  FakeSerialPort port;
  FakeConsole console;
  StringPrinter printer;
  FakeClock clock;
  LinkPort link{port, console, clock, PortDevices{"/dev/com1", "/dev/com2"}};
  ProgramContext ctx{console, link, printer, clock};
};

#endif  // TESTING_TEST_PROGRAM_H_
