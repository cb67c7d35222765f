#ifndef PLATFORM_MACHINE_H_
#define PLATFORM_MACHINE_H_

#include <functional>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/printer.h"
#include "platform/serial_port.h"

/// The real console, serial port and printer of the system the program is
/// built for; each system's folder makes them (posix/posix_machine.cc,
/// win32/win32_machine.cc).

/// The operator's terminal, held in the program's raw mode while it lives.
struct MachineConsole : Console {
  /// Why the terminal could not be put in raw mode; "" when it was, or when
  /// the input is no terminal. The terminal is left as it was found then.
  virtual const std::string& error() const = 0;
  /// Shows what is held back, then puts the terminal back as it was found;
  /// later calls only show what has been printed since.
  virtual void restore() = 0;
};

/// The printer of --printer DESTINATION.
struct MachinePrinter : Printer {
  /// `wantsOut` is asked again and again while a form feed waits for a
  /// print command (each time within a few milliseconds); true ends the
  /// wait. It is never asked from the destructor.
  virtual void setOperatorWantsOut(std::function<bool()> wantsOut) = 0;
  /// `showWait` is given one line for the operator once a form feed has
  /// waited a moment for the print command: what it waits for, and that
  /// ESC ends the wait. Never called from the destructor.
  virtual void setShowWait(std::function<void(const std::string&)> showWait) = 0;
};

/// The console on the program's standard input and output.
std::unique_ptr<MachineConsole> makeMachineConsole();
/// A serial port of this machine, not yet open; `program` is named in the
/// remedies of open errors.
std::unique_ptr<SerialPort> makeMachineSerialPort(const std::string& program);
/// The printer of `destination` (--printer; "" when none was named).
std::unique_ptr<MachinePrinter> makeMachinePrinter(const std::string& destination);

/// Makes the program's standard streams pass every byte as it is (on
/// Windows the C runtime would turn each LF into CR LF).
void useBinaryStandardStreams();

/// Installs what turns the system's requests to stop into the abort sequence:
/// the stop signals on Linux (posix/stop_signals.h), the console's control
/// events on Windows (win32/win32_stop_events.h). False with the reason in
/// *err when it cannot.
bool installStopHandling(std::string* err);

#endif  // PLATFORM_MACHINE_H_
