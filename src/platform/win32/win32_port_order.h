#ifndef PLATFORM_WIN32_PORT_ORDER_H_
#define PLATFORM_WIN32_PORT_ORDER_H_

#include <string>
#include <vector>

/// A serial port as Windows lists it.
struct ComPort {
  std::string name;          ///< "COM3": what the operator types
  std::string device;        ///< the driver's device ("\Device\VCP0"); "" when unknown
  std::string friendlyName;  ///< Device Manager's name ("USB Serial Port (COM3)"); "" when unknown
  std::string enumerator;    ///< the bus the port was found on ("USB", "FTDIBUS", "ACPI",
                             ///< "BTHENUM"); "" when unknown
};

/// What stands behind a port, in the order the program offers them.
enum class ComPortKind { Usb, BuiltIn, Other, Bluetooth };

/// The kind of `port`, by its bus where the system tells it, else by the
/// name its driver gives the device (USB adapters' drivers have their own).
ComPortKind comPortKind(const ComPort& port);

/// `ports` without repeated names, USB adapters first, then the built-in
/// ports, other (virtual) ports and Bluetooth ports; each kind by COM number.
std::vector<ComPort> sortedComPorts(std::vector<ComPort> ports);

/// The ports to offer as com1 and com2 when the operator names none: the
/// `sorted` ports, then COM1, COM2, ... so that there are always two.
std::vector<std::string> comPortChoices(const std::vector<ComPort>& sorted);

/// The text that --list-ports prints, line ends included; `com1` and `com2`
/// are the ports the program would offer.
std::string comPortListText(const std::vector<ComPort>& sorted, const std::string& program,
                            const std::string& com1, const std::string& com2);

#endif  // PLATFORM_WIN32_PORT_ORDER_H_
