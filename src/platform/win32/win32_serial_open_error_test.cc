/*
 * Checks the messages for failed opens by passing error codes in directly, so no port is needed.
 * The first test fixes the full wording for one code of each kind, and the second ties the other
 * codes of a kind to that one, so that together they cover every code of the enum. The last two
 * check the fallback for other codes and the width of the lines.
 */
#include "platform/win32/win32_serial_open_error.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(Win32SerialOpenErrorTest, EachKindOfFailureHasItsExplanation) {
  struct Case {
    unsigned long error;
    const char* text;
  } cases[] = {
      {kWin32FileNotFound,
       "Cannot open COM7: there is no such port on this PC.\n"
       "See linkfix --list-ports for the serial ports of this PC.\n"
       "A USB adapter's port is shown in Device Manager under Ports (COM & LPT)."},
      {kWin32AccessDenied,
       "Cannot open COM7: access is denied.\n"
       "The port is in use by another program, or you may not use it:\n"
       "end that program, or choose the other port."},
      {kWin32SharingViolation,
       "Cannot open COM7: the port is in use by another program.\n"
       "End that program, or choose the other port."},
      {kWin32PrivilegeNotHeld,
       "Cannot open COM7: access is denied.\n"
       "Ask the administrator for access to the port."},
      {kWin32InvalidFunction,
       "Cannot open COM7: it is not a serial port.\n"
       "See linkfix --list-ports for the serial ports of this PC."},
      {kWin32DeviceNotConnected,
       "Cannot open COM7: the device does not answer (unplugged?).\n"
       "See linkfix --list-ports for the serial ports of this PC."},
  };
  // The system text "ignored" would appear in the message if one of these codes fell through to
  // the default branch.
  for (const Case& c : cases)
    EXPECT_EQ(c.text, win32SerialOpenError("COM7", c.error, "ignored", "linkfix")) << c.error;
}

TEST(Win32SerialOpenErrorTest, TheSameReasonForEveryCodeOfOneKind) {
  struct Group {
    unsigned long first;
    // Codes that must give exactly the message of `first`, whose wording the test above fixes.
    std::vector<unsigned long> same;
  } groups[] = {
      {kWin32FileNotFound, {kWin32PathNotFound, kWin32InvalidName, kWin32DevNotExist}},
      {kWin32SharingViolation, {kWin32Busy, kWin32DeviceInUse}},
      {kWin32InvalidFunction, {kWin32NotSupported}},
      {kWin32DeviceNotConnected, {kWin32NotReady, kWin32GenFailure, kWin32FileInvalid}},
  };
  for (const Group& g : groups)
    for (unsigned long error : g.same)
      EXPECT_EQ(win32SerialOpenError("COM1", g.first, "", "linkcsv"),
                win32SerialOpenError("COM1", error, "", "linkcsv"))
          << error;
}

TEST(Win32SerialOpenErrorTest, OtherCodesGiveTheSystemsTextAndTheCode) {
  EXPECT_EQ("Cannot open COM2: The semaphore timeout period has expired (error 121).",
            win32SerialOpenError("COM2", 121, "The semaphore timeout period has expired.\r\n",
                                 "linkfix"));
  EXPECT_EQ("Cannot open COM2: system error (error 4242).",
            win32SerialOpenError("COM2", 4242, "", "linkfix"));
}

TEST(Win32SerialOpenErrorTest, EveryReasonFitsTheScreen) {
  // In memory the name is the 10 characters \\.\COM256, so the head takes 24 of the 80 columns and
  // leaves 56 for the reason.
  const std::string port = "\\\\.\\COM256";
  // These reach every branch but the default, whose width depends on the system's text.
  for (unsigned long error : {1, 2, 5, 21, 32, 1167, 1314}) {
    std::istringstream text(win32SerialOpenError(port, error, "", "linkcsv"));
    // Splits at each line feed, so the limit holds for single lines and not for the whole message.
    for (std::string line; std::getline(text, line);)
      EXPECT_LE(line.size(), 80u) << error << ": " << line;
  }
}

}  // namespace
