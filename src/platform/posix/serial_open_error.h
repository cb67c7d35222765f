#ifndef PLATFORM_SERIAL_OPEN_ERROR_H_
#define PLATFORM_SERIAL_OPEN_ERROR_H_

#include <string>

/// Why a serial device could not be opened, as the operator reads it above the
/// port question: "Cannot open DEVICE: REASON", then the usual remedy on lines
/// of at most 80 columns. `error` is the errno of the failed call; EBUSY and
/// EWOULDBLOCK mean another program holds the port, ENOTTY that the device is
/// no serial line. For EACCES the remedy names the device's group (from the
/// device itself) when it is a serial-access group (isSerialAccessGroup)
/// whose members may read and write the device, and the device is not one
/// of the system consoles under `root` (consoleDevices); otherwise it sends
/// the operator to the administrator. An empty `device` is a port for which
/// the machine has no device: the text says what to plug in.
std::string serialOpenError(const std::string& device, int error, const std::string& program,
                            const std::string& root = "/");

#endif  // PLATFORM_SERIAL_OPEN_ERROR_H_
