#ifndef PLATFORM_WIN32_PORT_LIST_H_
#define PLATFORM_WIN32_PORT_LIST_H_

#include <vector>

#include "platform/machine_ports.h"
#include "platform/win32/win32_port_order.h"

/// The COM ports Windows knows of, in the order of sortedComPorts(): those
/// of HKLM\HARDWARE\DEVICEMAP\SERIALCOMM (the ports whose devices are there
/// now), each with Device Manager's name and its bus from SetupAPI where the
/// Ports class has it.
std::vector<ComPort> findComPorts();

#endif  // PLATFORM_WIN32_PORT_LIST_H_
