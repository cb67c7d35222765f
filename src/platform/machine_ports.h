#ifndef PLATFORM_MACHINE_PORTS_H_
#define PLATFORM_MACHINE_PORTS_H_

#include <string>
#include <vector>

/// The serial ports of this machine as the programs offer and list them; the
/// Linux build finds devices under /dev (posix/port_list.h), the Windows build asks
/// the system's list of COM ports (win32/win32_port_list.h).

/// The ports to offer as com1 and com2 when the operator names none, the
/// preferred first. There may be fewer than two: a port left without one has
/// no device ("") and the port question says so.
std::vector<std::string> machinePortChoices();

/// The text that --list-ports prints, line ends included; `com1` and `com2`
/// are the ports the program would offer.
std::string machinePortList(const std::string& program, const std::string& com1,
                            const std::string& com2);

/// Whether two port names lead to the same device (on Linux a by-id link and
/// its target, on Windows "COM3" and "\\.\com3").
bool sameDevice(const std::string& a, const std::string& b);

#endif  // PLATFORM_MACHINE_PORTS_H_
