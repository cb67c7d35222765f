/*
 * Finds the serial devices below a root folder and words the list of them for the operator.
 * findSerialDevices() gathers names from dev, then adds the by-id links, both into one map keyed
 * by device name, so a device found both ways appears once. NumberOrder sorts that map, and
 * portListText() keeps the order it is given.
 */
#include "platform/port_list.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

/// "ttyUSB12" gives prefix "ttyUSB" and number 12; false for other names.
bool splitName(const std::string& name, std::string* prefix, long* number) {
  // In "ttyUSB12" the first digit is at index 6, which leaves 2 digits. At most 6 digits are
  // taken, so std::stol() cannot overflow; "tty" and "ttyS1a" are refused.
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
  if (typeFile >> type) return type != PORT_UNKNOWN;
  // Asked only when sys gave no type. O_NONBLOCK keeps the open from waiting for a carrier,
  // O_NOCTTY keeps the port from becoming the controlling terminal.
  int fd = open((root / "dev" / name).c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  serial_struct info = {};
  bool uart = ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
  close(fd);
  return uart;
}

// Puts ttyS2 before ttyS10, which text order would reverse; names with different prefixes compare
// as text.
struct NumberOrder {
  bool operator()(const std::string& a, const std::string& b) const {
    std::string pa, pb;
    long na = 0, nb = 0;
    if (!splitName(a, &pa, &na) || !splitName(b, &pb, &nb) || pa != pb) return a < b;
    return na < nb;
  }
};

}  // namespace

std::vector<SerialDevice> findSerialDevices(const std::string& rootText) {
  fs::path root(rootText);
  std::map<std::string, std::vector<std::string>, NumberOrder> found;  // name -> by-id names
  std::error_code ec;

  // With ec given, a folder that cannot be opened yields no entries instead of throwing.
  for (const auto& entry : fs::directory_iterator(root / "dev", ec)) {
    std::string name = entry.path().filename().string();
    std::string prefix;
    long number;
    if (!splitName(name, &prefix, &number)) continue;
    if (prefix == "ttyUSB" || prefix == "ttyACM" || (prefix == "ttyS" && isUart(root, name)))
      found[name];
  }

  for (const auto& entry : fs::directory_iterator(root / "dev/serial/by-id", ec)) {
    fs::path target = fs::read_symlink(entry.path(), ec);
    if (ec) {
      ec.clear();
      continue;
    }
    // Only the last part of the target counts ("../../ttyUSB0" gives "ttyUSB0"); it is looked up
    // under root, so a link whose device is gone is passed over.
    std::string name = target.filename().string();
    if (!fs::exists(root / "dev" / name, ec)) continue;
    found[name].push_back("/dev/serial/by-id/" + entry.path().filename().string());
  }

  std::vector<SerialDevice> devices;
  for (auto& [name, byId] : found) {
    std::sort(byId.begin(), byId.end());
    devices.push_back({"/dev/" + name, byId});
  }
  return devices;
}

std::string portListText(const std::vector<SerialDevice>& devices, const std::string& program) {
  if (devices.empty())
    return "No serial devices found on this machine.\n"
           "A USB serial adapter appears as /dev/ttyUSB0 or /dev/ttyACM0 once plugged in.\n";
  std::string text = "Serial devices of this machine:\n";
  bool anyById = false;
  for (const SerialDevice& d : devices) {
    text += "  " + d.path + "\n";
    for (const std::string& name : d.byId) text += "    " + name + "\n";
    anyById = anyById || !d.byId.empty();
  }
  text += "Choose one with " + program + " --com1 DEVICE or --com2 DEVICE.\n";
  if (anyById)
    text += "The /dev/serial/by-id names stay the same when the adapter is plugged in again.\n";
  return text;
}
