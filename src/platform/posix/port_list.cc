/*
 * Finds the serial devices of a machine, decides which to offer as com1 and com2, and writes their
 * listing. findSerialDevices gathers names from the dev tree and the by-id links, then fills in
 * console, access and group for each, with the console names from consoleDevices. portChoices and
 * portListText take the finished devices and both sort them through inOfferOrder, so the offer and
 * the listing agree on the order. The scans take a root directory, which lets them run on a
 * made-up tree.
 */
#include "platform/posix/port_list.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

/// "ttyUSB12" gives prefix "ttyUSB" and number 12; false for other names.
bool splitName(const std::string& name, std::string* prefix, long* number) {
  // From the first digit on, the name must be digits only, so "ttyS10" gives "ttyS" and 10, while
  // "ttyUSB" and "tty1a" fail. At most six digits are taken, which keeps std::stol within the
  // range of long. The outputs stay untouched on failure.
  size_t digits = name.find_first_of("0123456789");
  if (digits == std::string::npos || digits == 0 ||
      name.find_first_not_of("0123456789", digits) != std::string::npos || name.size() - digits > 6)
    return false;
  *prefix = name.substr(0, digits);
  *number = std::stol(name.substr(digits));
  return true;
}

/// Whether ttySN is a UART that is really there (the kernel makes ttyS0 to
/// ttyS31 whether or not there is hardware behind them).
bool isUart(const fs::path& root, const std::string& name) {
  std::ifstream typeFile(root / "sys/class/tty" / name / "type");
  int type = 0;
  // The sysfs type settles it without opening the device. Only when the file is missing or holds
  // no number does the ioctl below decide.
  if (typeFile >> type) return type != PORT_UNKNOWN;
  // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the line from
  // becoming this process's controlling terminal.
  int fd = open((root / "dev" / name).c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  serial_struct info = {};
  bool uart = ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
  close(fd);
  return uart;
}

bool isUsb(const SerialDevice& d) {
  return !d.byId.empty() || d.path.rfind("/dev/ttyUSB", 0) == 0 ||
         d.path.rfind("/dev/ttyACM", 0) == 0;
}

bool isBluetooth(const SerialDevice& d) { return d.path.rfind("/dev/rfcomm", 0) == 0; }

/// The order in which devices are offered and listed: USB adapters with a
/// stable name (0), other USB adapters (1), built-in ports (2), Bluetooth
/// ports (3).
int offerRank(const SerialDevice& d) {
  // The by-id test comes first, so a stable name puts a device at rank 0 whatever its path is.
  return !d.byId.empty() ? 0 : isUsb(d) ? 1 : isBluetooth(d) ? 3 : 2;
}

std::string groupOf(const fs::path& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return "";
  std::vector<char> buf(4096);
  group entry;
  group* found = nullptr;
  // A group without an entry, or a lookup that fails, gives the group number as text, such as
  // "1234".
  if (getgrgid_r(st.st_gid, &entry, buf.data(), buf.size(), &found) == 0 && found != nullptr)
    return found->gr_name;
  return std::to_string(st.st_gid);
}

struct NumberOrder {
  bool operator()(const std::string& a, const std::string& b) const {
    std::string pa, pb;
    long na = 0, nb = 0;
    // With equal prefixes the numbers decide, so ttyS2 comes before ttyS10; as text it would come
    // after.
    if (!splitName(a, &pa, &na) || !splitName(b, &pb, &nb) || pa != pb) return a < b;
    return na < nb;
  }
};

}  // namespace

std::vector<SerialDevice> findSerialDevices(const std::string& rootText) {
  fs::path root(rootText);
  std::map<std::string, std::vector<std::string>, NumberOrder> found;  // name -> by-id names
  std::error_code ec;

  // With an error code passed in, a missing directory gives an empty loop instead of an exception.
  for (const auto& entry : fs::directory_iterator(root / "dev", ec)) {
    std::string name = entry.path().filename().string();
    std::string prefix;
    long number;
    if (!splitName(name, &prefix, &number)) continue;
    // found[name] by itself creates the entry, with no by-id names yet. Of these kinds only ttyS
    // needs the hardware check.
    if (prefix == "ttyUSB" || prefix == "ttyACM" || prefix == "ttyAMA" || prefix == "rfcomm" ||
        (prefix == "ttyS" && isUart(root, name)))
      found[name];
  }

  for (const auto& entry : fs::directory_iterator(root / "dev/serial/by-id", ec)) {
    // Only the last part of the link's target is used: ../../ttyUSB0 gives ttyUSB0.
    fs::path target = fs::read_symlink(entry.path(), ec);
    if (ec) {
      ec.clear();
      continue;
    }
    std::string name = target.filename().string();
    // A link whose device is gone is skipped. For the others, found[name] adds the device even
    // when the loop above did not take it.
    if (!fs::exists(root / "dev" / name, ec)) continue;
    found[name].push_back("/dev/serial/by-id/" + entry.path().filename().string());
  }

  std::vector<std::string> consoles = consoleDevices(rootText);
  std::vector<SerialDevice> devices;
  for (auto& [name, byId] : found) {
    // Directory order is unspecified; sorting settles which name is byId.front(), the one
    // portChoices offers.
    std::sort(byId.begin(), byId.end());
    SerialDevice d;
    d.path = "/dev/" + name;
    d.byId = byId;
    d.isConsole = std::find(consoles.begin(), consoles.end(), name) != consoles.end();
    // access() tests with the real user id, and both reading and writing must be allowed.
    d.mayOpen = access((root / "dev" / name).c_str(), R_OK | W_OK) == 0;
    d.group = groupOf(root / "dev" / name);
    devices.push_back(d);
  }
  return devices;
}

std::vector<SerialDevice> inOfferOrder(std::vector<SerialDevice> devices) {
  // The sort must be stable: devices of equal rank keep the order they came in, such as the number
  // order from findSerialDevices.
  std::stable_sort(
      devices.begin(), devices.end(),
      [](const SerialDevice& a, const SerialDevice& b) { return offerRank(a) < offerRank(b); });
  return devices;
}

std::vector<std::string> consoleDevices(const std::string& rootText) {
  fs::path root(rootText);
  std::vector<std::string> names;
  std::ifstream active(root / "sys/class/tty/console/active");
  for (std::string name; active >> name;) names.push_back(name);
  std::ifstream consoles(root / "proc/consoles");
  for (std::string line; std::getline(consoles, line);) {
    std::istringstream fields(line);
    std::string name;
    // Only the first field of a line is taken as the device name, and one already read from the
    // active file is not added twice.
    if (fields >> name && std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  }
  return names;
}

std::vector<std::string> portChoices(const std::vector<SerialDevice>& devices,
                                     const std::vector<std::string>& consoles) {
  std::vector<std::string> choices;
  auto isConsoleName = [&](const std::string& path) {
    std::string name = fs::path(path).filename().string();
    return std::find(consoles.begin(), consoles.end(), name) != consoles.end();
  };
  for (const SerialDevice& d : inOfferOrder(devices)) {
    if (d.isConsole || isConsoleName(d.path)) continue;
    choices.push_back(d.byId.empty() ? d.path : d.byId.front());
  }
  return choices;
}

std::vector<std::string> machinePortChoices() {
  return portChoices(findSerialDevices("/"), consoleDevices("/"));
}

std::string machinePortList(const std::string& program, const std::string& com1,
                            const std::string& com2) {
  return portListText(findSerialDevices("/"), program, com1, com2);
}

bool sameDevice(const std::string& a, const std::string& b) {
  // Names that cannot be looked at are compared as text.
  if (a == b) return true;
  // std::filesystem::equivalent() refuses device files.
  struct stat sa, sb;
  // stat() follows links, so a by-id name and the /dev/ttyUSB0 it leads to have the same device
  // and inode numbers.
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool isSerialAccessGroup(const std::string& group) { return group == "dialout" || group == "uucp"; }

namespace {

/// "  com1 = DEVICE", or "none" for a port without a device.
std::string offeredLine(const std::string& port, const std::string& device) {
  return "  " + port + " = " + (device.empty() ? "none" : device) + "\n";
}

}  // namespace

std::string portListText(const std::vector<SerialDevice>& devices, const std::string& program,
                         const std::string& com1, const std::string& com2) {
  std::string offered =
      "Offered at start-up:\n" + offeredLine("com1", com1) + offeredLine("com2", com2);
  const std::string plugIn =
      "A USB serial adapter appears as /dev/ttyUSB0 or /dev/ttyACM0 once plugged in;\n"
      "plug one in, or name a device: " +
      program + " --com1 DEVICE.\n";
  // A machine whose only devices are consoles counts as having none to use, and so does an empty
  // list.
  bool anyUsable = std::any_of(devices.begin(), devices.end(),
                               [](const SerialDevice& d) { return !d.isConsole; });
  if (!anyUsable) {
    std::string text = "No serial devices found on this machine.\n";
    for (const SerialDevice& d : devices)
      text += d.path + " is the system console: it is used only when named.\n";
    return text + plugIn + offered;
  }
  std::string text = "Serial devices of this machine:\n";
  bool anyById = false;
  std::string joinGroup;  ///< a serial-access group that would give access
  bool askAdmin = false;  ///< a device no group of ours would open
  bool anyDenied = false;
  for (const SerialDevice& d : inOfferOrder(devices)) {
    std::string note;
    if (d.isConsole) note = "  (the system console: used only when named)";
    // A console without access gets no access note and leads to no advice, since it is not
    // offered.
    if (!d.mayOpen && !d.isConsole) {
      anyDenied = true;
      if (isSerialAccessGroup(d.group)) {
        note += "  (no access for you: group " + d.group + ")";
        if (joinGroup.empty()) joinGroup = d.group;
      } else {
        note += "  (no access for you)";
        askAdmin = true;
      }
    }
    // The console note is 44 characters long, so with the two leading spaces a path of more than
    // 34 moves it to the next line.
    std::string line = "  " + d.path + note;
    // A long stable name goes first on a line of its own, the notes after.
    if (line.size() > 80) line = "  " + d.path + "\n   " + note;
    text += line + "\n";
    for (const std::string& name : d.byId) text += "    " + name + "\n";
    anyById = anyById || !d.byId.empty();
  }
  text += "Choose one with " + program + " --com1 DEVICE or --com2 DEVICE.\n";
  if (anyById)
    text += "The /dev/serial/by-id names stay the same when the adapter is plugged in again.\n";
  text += offered;
  if (!anyDenied) text += "You may read and write every device listed.\n";
  if (!joinGroup.empty())
    text += "To use a device marked \"no access: group " + joinGroup +
            "\", add yourself to that group\n(sudo usermod -aG " + joinGroup +
            " $USER) and log in again.\n";
  if (askAdmin)
    text +=
        "For a device marked \"no access\" alone, ask the administrator for read and\n"
        "write access to it.\n";
  return text;
}
