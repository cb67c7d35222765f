#ifndef PLATFORM_PORT_LIST_H_
#define PLATFORM_PORT_LIST_H_

#include <string>
#include <vector>

#include "platform/machine_ports.h"

/// A serial device of the machine and its stable names.
struct SerialDevice {
  std::string path;               ///< e.g. "/dev/ttyUSB0"
  std::vector<std::string> byId;  ///< e.g. "/dev/serial/by-id/usb-FTDI_...-port0"
  bool isConsole = false;         ///< the kernel writes its console there
  bool mayOpen = true;            ///< this user may read and write it
  std::string group;              ///< the group the device belongs to
};

/// The serial devices under `root` ("/" for this machine, or a test's tree
/// with dev/, sys/ and proc/ beneath it): the /dev/ttyS* that are UARTs (the
/// port type in /sys/class/tty/ttySN/type, else from TIOCGSERIAL, is not
/// unknown), every /dev/ttyUSB*, /dev/ttyACM*, /dev/ttyAMA* and /dev/rfcomm*,
/// and whatever a /dev/serial/by-id link names. Paths are given as on the
/// machine, without `root`; in number order.
std::vector<SerialDevice> findSerialDevices(const std::string& root);

/// The names of the kernel's console devices under `root` ("ttyS0"), from
/// /sys/class/tty/console/active and /proc/consoles.
std::vector<std::string> consoleDevices(const std::string& root);

/// `devices` in the order in which they are offered: USB adapters with a
/// /dev/serial/by-id name, then USB adapters without one, then the built-in
/// ports, then Bluetooth (rfcomm) ports; within each kind as given.
std::vector<SerialDevice> inOfferOrder(std::vector<SerialDevice> devices);

/// The devices to offer as com1 and com2 when the operator names none, the
/// preferred first: USB adapters by their first /dev/serial/by-id name, then
/// USB adapters without one, then the built-in ports, then Bluetooth (rfcomm)
/// ports. Only devices found are offered, so there may be fewer than two or
/// none; a console device is never among them.
std::vector<std::string> portChoices(const std::vector<SerialDevice>& devices,
                                     const std::vector<std::string>& consoles);

/// Whether `group` is one that systems make to grant access to serial lines
/// (dialout on Debian and Ubuntu, uucp on Arch and Fedora), so that joining
/// it is the remedy for a device it owns. Never root, tty or any other.
bool isSerialAccessGroup(const std::string& group);

/// The text that --list-ports prints, line ends included, no line longer
/// than 80 columns unless a device name alone is; the devices in the order
/// of inOfferOrder(), the console among them marked; `com1` and `com2` are the
/// devices the program would offer ("" = none).
std::string portListText(const std::vector<SerialDevice>& devices, const std::string& program,
                         const std::string& com1, const std::string& com2);

#endif  // PLATFORM_PORT_LIST_H_
