/*
 * Maps the error number of a failed open to one of several fixed reasons and puts the same head
 * with the port's name before each. Three of the kinds also add the hint to list the ports. A code
 * without a reason of its own goes to the default branch, the only one that reads the system's
 * text.
 */
#include "platform/win32/win32_serial_open_error.h"

std::string win32SerialOpenError(const std::string& port, unsigned long error,
                                 const std::string& systemText, const std::string& program) {
  std::string head = "Cannot open " + port + ": ";
  std::string listPorts = "See " + program + " --list-ports for the serial ports of this PC.";
  switch (error) {
    case kWin32AccessDenied:
      return head +
             "access is denied.\n"
             "The port is in use by another program, or you may not use it:\n"
             "end that program, or choose the other port.";
    case kWin32SharingViolation:
    case kWin32Busy:
    case kWin32DeviceInUse:
      return head +
             "the port is in use by another program.\n"
             "End that program, or choose the other port.";
    case kWin32PrivilegeNotHeld:
      return head +
             "access is denied.\n"
             "Ask the administrator for access to the port.";
    case kWin32InvalidFunction:
    case kWin32NotSupported:
      return head + "it is not a serial port.\n" + listPorts;
    case kWin32FileNotFound:
    case kWin32PathNotFound:
    case kWin32InvalidName:
    case kWin32DevNotExist:
      return head + "there is no such port on this PC.\n" + listPorts +
             "\nA USB adapter's port is shown in Device Manager under Ports (COM & LPT).";
    case kWin32NotReady:
    case kWin32GenFailure:
    case kWin32FileInvalid:
    case kWin32DeviceNotConnected:
      return head + "the device does not answer (unplugged?).\n" + listPorts;
    default: {
      std::string text = systemText;
      // Windows ends its texts with a full stop and a line break, which would cut the sentence
      // before the code: "expired.\r\n" becomes "expired", then " (error 121)." follows.
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                               text.back() == '.'))
        text.pop_back();
      // Tested after the trimming, so a text of nothing but dots, spaces and line ends counts as
      // empty too.
      if (text.empty()) text = "system error";
      return head + text + " (error " + std::to_string(error) + ").";
    }
  }
}
