/*
 * Checks the text serialOpenError builds for a failed open, comparing whole messages for a refused
 * device and for an empty path, and line widths for a range of errno values. Nothing is opened:
 * the errno is passed in, while the group, mode and console list that steer the advice are set up
 * on a scratch file. The first test skips itself where that setup is impossible.
 */
#include "platform/posix/serial_open_error.h"

#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <sstream>

#include "testing/scratch_dir.h"

namespace {

/// A plain file standing for a device node, in a scratch folder.
struct TempDevice {
  TempDevice() { scratch.write("device", ""); }
  ScratchDir scratch;
  // Must stay declared after scratch: members are initialized in declaration order, and this
  // initializer calls scratch.path().
  std::string path = scratch.path() + "/device";
};

/// A group this process is not in, or -1 when there is none to use.
gid_t foreignGroup() {
  group* g = getgrnam("dialout");
  if (g == nullptr) return static_cast<gid_t>(-1);
  gid_t groups[256];
  int n = getgroups(256, groups);
  for (int i = 0; i < n; ++i)
    if (groups[i] == g->gr_gid) return static_cast<gid_t>(-1);
  // The list from getgroups may leave out the effective group, so that one is compared separately.
  return getegid() == g->gr_gid ? static_cast<gid_t>(-1) : g->gr_gid;
}

TEST(SerialOpenErrorTest, PermissionDeniedNamesTheGroupToJoin) {
  TempDevice device;
  gid_t gid = foreignGroup();
  // The gid is tested first because chown takes -1 as "leave unchanged" and could succeed without
  // setting a group; the uid of -1 keeps the owner on purpose.
  if (gid == static_cast<gid_t>(-1) || chown(device.path.c_str(), static_cast<uid_t>(-1), gid) != 0)
    GTEST_SKIP() << "needs a group dialout that this process is not in, and the right to chown";
  chmod(device.path.c_str(), 0660);
  EXPECT_EQ(std::string("Cannot open ") + device.path +
                ": Permission denied\n"
                "The device belongs to group dialout: add yourself to it\n"
                "(sudo usermod -aG dialout $USER) and log in again.",
            serialOpenError(device.path, EACCES, "linkfix"));

  // Joining would not help when the group has no access.
  chmod(device.path.c_str(), 0600);
  EXPECT_EQ(std::string("Cannot open ") + device.path +
                ": Permission denied\n"
                "Ask the administrator for read and write access to the device.",
            serialOpenError(device.path, EACCES, "linkfix"));
}

TEST(SerialOpenErrorTest, TheConsoleAndAPortWithoutADeviceGetTheirOwnRemedy) {
  TempDevice device;
  // A made-up /sys whose console is the device.
  std::filesystem::create_directories(device.scratch.path() + "/sys/class/tty/console");
  // The device's file name comes second in the list, so a match on the first name alone would not
  // pass.
  device.scratch.write("sys/class/tty/console/active", "tty0 device\n");
  EXPECT_EQ("Cannot open " + device.path +
                ": Permission denied\n"
                "The device is the system console, which is not meant for the cable:\n"
                "choose another port.",
            serialOpenError(device.path, EACCES, "linkfix", device.scratch.path()));
  EXPECT_EQ(
      "No serial device was found for this port. A USB serial adapter appears\n"
      "as /dev/ttyUSB0 or /dev/ttyACM0 once plugged in; plug one in and start\n"
      "again, or name a device: linkcsv --com1 DEVICE.",
      serialOpenError("", ENOENT, "linkcsv"));
}

TEST(SerialOpenErrorTest, EveryReasonFitsTheScreen) {
  const std::string device = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ-if00-port0";
  for (int error : {EACCES, EBUSY, EWOULDBLOCK, ENOTTY, ENOENT, EIO, ENXIO, EINVAL}) {
    std::istringstream text(serialOpenError(device, error, "linkcsv"));
    std::string line;
    // Takes the first line out of the width check below, as its length depends on the device path.
    ASSERT_TRUE(std::getline(text, line));
    EXPECT_EQ(0u, line.find("Cannot open " + device + ": ")) << error;
    while (std::getline(text, line)) EXPECT_LE(line.size(), 80u) << error << ": " << line;
  }
  EXPECT_THAT(serialOpenError("/dev/ttyS1", EIO, "linkcsv"),
              testing::HasSubstr("See linkcsv --list-ports"));
}

}  // namespace
