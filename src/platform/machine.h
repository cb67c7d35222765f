#ifndef PLATFORM_MACHINE_H_
#define PLATFORM_MACHINE_H_

#include <string>

/// The real console, serial port and printer of the system the program is
/// built for, chosen at build time: the POSIX ones on Linux, the Win32 ones
/// on Windows. They offer the same operations (see each class).

#ifdef _WIN32
#include "platform/win32/win32_console.h"
#include "platform/win32/win32_printer.h"
#include "platform/win32/win32_serial_port.h"
typedef Win32Console MachineConsole;
typedef Win32SerialPort MachineSerialPort;
typedef Win32Printer MachinePrinter;
#else
#include "platform/posix/posix_console.h"
#include "platform/posix/posix_printer.h"
#include "platform/posix/posix_serial_port.h"
typedef PosixConsole MachineConsole;
typedef PosixSerialPort MachineSerialPort;
typedef PosixPrinter MachinePrinter;
#endif

/// Makes the program's standard streams pass every byte as it is (on
/// Windows the C runtime would turn each LF into CR LF).
void useBinaryStandardStreams();

/// Installs what turns the system's requests to stop into the abort sequence:
/// the stop signals on Linux (stop_signals.h), the console's control events
/// on Windows (win32_stop_events.h). False with the reason in *err when it
/// cannot.
bool installStopHandling(std::string* err);

#endif  // PLATFORM_MACHINE_H_
