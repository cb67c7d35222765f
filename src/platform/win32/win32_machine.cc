/*
 * Makes the Windows objects behind the platform's console, printer and serial port, each owned by
 * the caller, and sets up the standard streams and stop handling.
 */
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/machine.h"
#include "platform/win32/win32_console.h"
#include "platform/win32/win32_printer.h"
#include "platform/machine_serial_port.h"
#include "platform/win32/win32_stop_events.h"

std::unique_ptr<MachineConsole> makeMachineConsole() { return std::make_unique<Win32Console>(); }

std::unique_ptr<SerialPort> makeMachineSerialPort(const std::string& program) {
  return std::make_unique<MachineSerialPort>(program);
}

std::unique_ptr<MachinePrinter> makeMachinePrinter(const std::string& destination) {
  return std::make_unique<Win32Printer>(destination);
}

// Text mode would write "\n" as "\r\n" and take Ctrl+Z as the end of input.
void useBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool installStopHandling(std::string* err) { return installStopEvents(err); }
