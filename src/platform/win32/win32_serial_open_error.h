#ifndef PLATFORM_WIN32_SERIAL_OPEN_ERROR_H_
#define PLATFORM_WIN32_SERIAL_OPEN_ERROR_H_

#include <string>

/// Why a Windows serial port could not be opened, as the operator reads it
/// above the port question: "Cannot open PORT: REASON", then the usual remedy,
/// as on Linux. `error` is the GetLastError() code of the failed call and
/// `systemText` the system's own text for it (used only for codes that have
/// no reason of their own here). A port that another program holds is
/// refused with ERROR_ACCESS_DENIED, which is also what a port this user may
/// not use gives, so that reason names both.
std::string win32SerialOpenError(const std::string& port, unsigned long error,
                                 const std::string& systemText, const std::string& program);

/// The error codes the explanations tell apart (the values of <winerror.h>).
enum Win32SerialError : unsigned long {
  kWin32InvalidFunction = 1,  ///< the device is no serial port (GetCommState)
  kWin32FileNotFound = 2,
  kWin32PathNotFound = 3,
  kWin32AccessDenied = 5,
  kWin32NotReady = 21,
  kWin32GenFailure = 31,
  kWin32SharingViolation = 32,
  kWin32NotSupported = 50,
  kWin32DevNotExist = 55,
  kWin32InvalidName = 123,
  kWin32Busy = 170,
  kWin32FileInvalid = 1006,
  kWin32DeviceNotConnected = 1167,
  kWin32PrivilegeNotHeld = 1314,
  kWin32DeviceInUse = 2404,
};

#endif  // PLATFORM_WIN32_SERIAL_OPEN_ERROR_H_
