#ifndef PLATFORM_POSIX_SERIAL_PORT_H_
#define PLATFORM_POSIX_SERIAL_PORT_H_

#include <termios.h>

#include "platform/machine_serial_port.h"

/// The settings MachineSerialPort::close() puts back on Linux for a device
/// found with `before`: those settings with every kind of local echo off.
termios settingsPutBack(const termios& before);

#endif  // PLATFORM_POSIX_SERIAL_PORT_H_
