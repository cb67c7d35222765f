#ifndef PLATFORM_WIN32_COM_NAMES_H_
#define PLATFORM_WIN32_COM_NAMES_H_

#include <string>

/// The number of a Windows serial port name: 3 for "COM3", "com3" and
/// "\\.\COM3"; 0 for any other name (COM0, COM257, "COM3:", "LPT1").
int comPortNumber(const std::string& name);

/// The name to open a port by: a COM port in the \\.\ form, which every
/// port number needs from COM10 on ("com12" gives "\\.\COM12"); any other
/// name as it is, so that "\\.\CNCA0" or a device path reaches the system.
std::string comDevicePath(const std::string& name);

/// Whether two names stand for the same port ("COM3" and "\\.\com3").
bool sameComPort(const std::string& a, const std::string& b);

#endif  // PLATFORM_WIN32_COM_NAMES_H_
