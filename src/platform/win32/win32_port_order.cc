#include "platform/win32/win32_port_order.h"

#include <algorithm>

#include "platform/win32/win32_com_names.h"

namespace {

std::string upperCased(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

const char* kindNote(ComPortKind kind) {
  switch (kind) {
    case ComPortKind::Usb:
      return "USB adapter";
    case ComPortKind::BuiltIn:
      return "built-in port";
    case ComPortKind::Bluetooth:
      return "Bluetooth";
    case ComPortKind::Other:
      break;
  }
  return "";
}

}  // namespace

ComPortKind comPortKind(const ComPort& port) {
  std::string bus = upperCased(port.enumerator);
  if (bus == "BTHENUM" || bus == "BTHMODEM") return ComPortKind::Bluetooth;
  if (bus == "USB" || bus == "FTDIBUS" || bus == "USBSER" || bus == "SILABSER" || bus == "USBVCP")
    return ComPortKind::Usb;
  if (bus == "ACPI" || bus == "PCI" || bus == "PNPBIOS" || bus == "ISAPNP" || bus == "MF")
    return ComPortKind::BuiltIn;
  if (!bus.empty()) return ComPortKind::Other;
  std::string device = upperCased(port.device);
  if (contains(device, "BTHMODEM")) return ComPortKind::Bluetooth;
  for (const char* usb : {"USBSER", "\\DEVICE\\VCP", "SILABSER", "PROLIFIC", "CH341", "CH343",
                          "WCHUSB", "CP210", "FTDI", "PL2303"})
    if (contains(device, usb)) return ComPortKind::Usb;
  if (device.rfind("\\DEVICE\\SERIAL", 0) == 0) return ComPortKind::BuiltIn;
  return ComPortKind::Other;
}

std::vector<ComPort> sortedComPorts(std::vector<ComPort> ports) {
  std::vector<ComPort> unique;
  for (ComPort& p : ports) {
    bool seen = std::any_of(unique.begin(), unique.end(),
                            [&](const ComPort& u) { return sameComPort(u.name, p.name); });
    if (!seen && !p.name.empty()) unique.push_back(std::move(p));
  }
  std::stable_sort(unique.begin(), unique.end(), [](const ComPort& a, const ComPort& b) {
    ComPortKind ka = comPortKind(a), kb = comPortKind(b);
    if (ka != kb) return ka < kb;
    int na = comPortNumber(a.name), nb = comPortNumber(b.name);
    // Names that are no COMn come after the numbered ports of their kind.
    if ((na == 0) != (nb == 0)) return nb == 0;
    if (na != nb) return na < nb;
    return a.name < b.name;
  });
  return unique;
}

std::vector<std::string> comPortChoices(const std::vector<ComPort>& sorted) {
  std::vector<std::string> choices;
  for (const ComPort& p : sorted) choices.push_back(p.name);
  for (int n = 1; choices.size() < 2; ++n) {
    std::string name = "COM" + std::to_string(n);
    bool listed = std::any_of(choices.begin(), choices.end(),
                              [&](const std::string& c) { return sameComPort(c, name); });
    if (!listed) choices.push_back(name);
  }
  return choices;
}

std::string comPortListText(const std::vector<ComPort>& sorted, const std::string& program,
                            const std::string& com1, const std::string& com2) {
  std::string offered = "Offered at start-up: com1 = " + com1 + ", com2 = " + com2 + "\n";
  if (sorted.empty())
    return "No serial ports found on this PC.\n"
           "A USB serial adapter gets a COM port once plugged in: Device Manager shows it\n"
           "under Ports (COM & LPT).\n" +
           offered;
  std::string text = "Serial ports of this PC:\n";
  for (const ComPort& p : sorted) {
    std::string line = "  " + p.name;
    if (line.size() < 10) line.resize(10, ' ');
    std::string about = p.friendlyName.empty() ? p.device : p.friendlyName;
    std::string note = kindNote(comPortKind(p));
    if (!note.empty()) about += about.empty() ? note : ", " + note;
    text += (about.empty() ? line.substr(0, line.find_last_not_of(' ') + 1) : line + " " + about) +
            "\n";
  }
  text += "Choose one with " + program + " PORT (" + program + " " + sorted.front().name +
          "), or --com1 PORT and --com2 PORT.\n";
  text += offered;
  return text;
}
