#ifndef PLATFORM_PORT_LIST_H_
#define PLATFORM_PORT_LIST_H_

#include <string>
#include <vector>

/// A serial device of the machine and its stable names.
struct SerialDevice {
  std::string path;               ///< e.g. "/dev/ttyUSB0"
  std::vector<std::string> byId;  ///< e.g. "/dev/serial/by-id/usb-FTDI_...-port0"
};

/// The serial devices under `root` ("/" for this machine, or a test's tree
/// with dev/ and sys/ beneath it): the /dev/ttyS* that are UARTs (the port
/// type in /sys/class/tty/ttySN/type, else from TIOCGSERIAL, is not unknown),
/// every /dev/ttyUSB* and /dev/ttyACM*, and whatever a /dev/serial/by-id link
/// names. Paths are given as on the machine, without `root`; in number order.
std::vector<SerialDevice> findSerialDevices(const std::string& root);

/// The text that --list-ports prints, line ends included.
std::string portListText(const std::vector<SerialDevice>& devices, const std::string& program);

#endif  // PLATFORM_PORT_LIST_H_
