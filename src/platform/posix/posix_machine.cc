/*
 * Binds the platform's factory functions to their POSIX classes, so that callers hold only the
 * interfaces, and passes stop handling on to the signal code.
 */
#include "platform/machine.h"
#include "platform/posix/posix_console.h"
#include "platform/posix/posix_printer.h"
#include "platform/machine_serial_port.h"
#include "platform/posix/stop_signals.h"

std::unique_ptr<MachineConsole> makeMachineConsole() { return std::make_unique<PosixConsole>(); }

std::unique_ptr<SerialPort> makeMachineSerialPort(const std::string& program) {
  return std::make_unique<MachineSerialPort>(program);
}

std::unique_ptr<MachinePrinter> makeMachinePrinter(const std::string& destination) {
  return std::make_unique<PosixPrinter>(destination);
}

// POSIX streams do not translate line ends, so there is no mode to switch.
void useBinaryStandardStreams() {}

bool installStopHandling(std::string* err) { return installStopSignals(err); }
