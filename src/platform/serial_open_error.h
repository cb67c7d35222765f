#ifndef PLATFORM_SERIAL_OPEN_ERROR_H_
#define PLATFORM_SERIAL_OPEN_ERROR_H_

#include <string>

/// Why a serial device could not be opened, as the operator reads it above the
/// port question: "Cannot open DEVICE: REASON", then the usual remedy on lines
/// of at most 80 columns. `error` is the errno of the failed call; EBUSY and
/// EWOULDBLOCK mean another program holds the port, ENOTTY that the device is
/// no serial line. For EACCES the remedy names the device's group (from the
/// device itself) when joining that group would give access.
std::string serialOpenError(const std::string& device, int error, const std::string& program);

#endif  // PLATFORM_SERIAL_OPEN_ERROR_H_
