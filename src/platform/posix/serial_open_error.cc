/*
 * Builds the text for a failed open of a serial device from its errno. An empty device name is
 * answered first, whatever the error; otherwise a switch on the errno picks the remedy. Only a
 * permission error looks further, at where the device's links lead, its group and mode, and the
 * process's own groups.
 */
#include "platform/posix/serial_open_error.h"

#include <grp.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/posix/port_list.h"

namespace {

bool processInGroup(gid_t gid) {
  // getgroups() may leave out the effective group, so that one is compared by itself.
  if (getegid() == gid) return true;
  int n = getgroups(0, nullptr);
  if (n <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(n));
  n = getgroups(n, groups.data());
  for (int i = 0; i < n; ++i)
    if (groups[static_cast<size_t>(i)] == gid) return true;
  return false;
}

std::string groupName(gid_t gid) {
  std::vector<char> buf(4096);
  group entry;
  group* found = nullptr;
  // An unknown group, or an entry too big for buf, falls through to the number: 20 gives "20".
  if (getgrgid_r(gid, &entry, buf.data(), buf.size(), &found) == 0 && found != nullptr)
    return found->gr_name;
  return std::to_string(gid);
}

/// Whether `device` (through any links) is one of the consoles under `root`.
bool isConsole(const std::string& device, const std::string& root) {
  std::error_code ec;
  // Links are resolved first, so a link to /dev/console is compared as "console"; a path that
  // cannot be resolved counts as no console.
  std::filesystem::path real = std::filesystem::canonical(device, ec);
  if (ec) return false;
  for (const std::string& name : consoleDevices(root))
    if (real.filename() == name) return true;
  return false;
}

std::string permissionRemedy(const std::string& device, const std::string& root) {
  if (isConsole(device, root))
    return "The device is the system console, which is not meant for the cable:\n"
           "choose another port.";
  struct stat st;
  // Joining the group helps only if its members may read and write and the process is not one yet:
  // mode 0660 passes, 0640 does not.
  if (stat(device.c_str(), &st) == 0 && (st.st_mode & S_IRGRP) && (st.st_mode & S_IWGRP) &&
      !processInGroup(st.st_gid) && isSerialAccessGroup(groupName(st.st_gid))) {
    std::string group = groupName(st.st_gid);
    return "The device belongs to group " + group + ": add yourself to it\n(sudo usermod -aG " +
           group + " $USER) and log in again.";
  }
  return "Ask the administrator for read and write access to the device.";
}

}  // namespace

std::string serialOpenError(const std::string& device, int error, const std::string& program,
                            const std::string& root) {
  if (device.empty())
    return "No serial device was found for this port. A USB serial adapter appears\n"
           "as /dev/ttyUSB0 or /dev/ttyACM0 once plugged in; plug one in and start\n"
           "again, or name a device: " +
           program + " --com1 DEVICE.";
  std::string head = "Cannot open " + device + ": ";
  std::string listPorts =
      "See " + program + " --list-ports for the serial devices of this machine.";
  switch (error) {
    case EACCES:
    case EPERM:
      return head + strerror(error) + "\n" + permissionRemedy(device, root);
    case EBUSY:
    case EWOULDBLOCK:
      return head +
             "the port is in use by another program.\n"
             "End that program, or choose the other port.";
    case ENOTTY:
      return head + "it is not a serial device.\n" + listPorts;
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case EIO:
    case EISDIR:
    case ENOTDIR:
      return head + strerror(error) + "\n" + listPorts;
    default:
      // Any other errno gets its reason alone, without a remedy.
      return head + strerror(error);
  }
}
