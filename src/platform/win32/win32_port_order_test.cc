#include "platform/win32/win32_port_order.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(Win32PortOrderTest, KindByBusElseByTheDriversDeviceName) {
  struct Case {
    ComPort port;
    ComPortKind kind;
  } cases[] = {
      {{"COM3", "\\Device\\VCP0", "USB Serial Port (COM3)", "FTDIBUS"}, ComPortKind::Usb},
      {{"COM4", "\\Device\\Silabser0", "", "USB"}, ComPortKind::Usb},
      {{"COM1", "\\Device\\Serial0", "Communications Port (COM1)", "ACPI"}, ComPortKind::BuiltIn},
      {{"COM5", "\\Device\\Serial2", "", "PCI"}, ComPortKind::BuiltIn},
      {{"COM8", "\\Device\\BthModem0", "", "BTHENUM"}, ComPortKind::Bluetooth},
      {{"COM9", "\\Device\\com0com10", "", "ROOT"}, ComPortKind::Other},
      // Without SetupAPI's word, the driver's device name decides.
      {{"COM6", "\\Device\\USBSER000", "", ""}, ComPortKind::Usb},
      {{"COM7", "\\Device\\ProlificSerial0", "", ""}, ComPortKind::Usb},
      {{"COM10", "\\Device\\VCP1", "", ""}, ComPortKind::Usb},
      {{"COM2", "\\Device\\Serial1", "", ""}, ComPortKind::BuiltIn},
      {{"COM11", "\\Device\\BthModem3", "", ""}, ComPortKind::Bluetooth},
      {{"COM12", "\\Device\\com0com20", "", ""}, ComPortKind::Other},
      // A bus the system names wins over the device name.
      {{"COM13", "\\Device\\Serial5", "", "BTHENUM"}, ComPortKind::Bluetooth},
  };
  for (const Case& c : cases) EXPECT_EQ(c.kind, comPortKind(c.port)) << c.port.name;
}

TEST(Win32PortOrderTest, UsbFirstThenBuiltInThenOthersThenBluetoothEachByNumber) {
  std::vector<ComPort> ports = {
      {"COM8", "\\Device\\BthModem0", "", ""},    {"COM2", "\\Device\\Serial1", "", ""},
      {"COM12", "\\Device\\USBSER001", "", ""},   {"COM1", "\\Device\\Serial0", "", ""},
      {"COM9", "\\Device\\com0com10", "", ""},    {"COM3", "\\Device\\VCP0", "", ""},
      {"com3", "\\Device\\VCP0", "again", ""},    {"CNCA0", "\\Device\\com0com00", "", ""},
      {"COM10", "\\Device\\Serial9", "", "ACPI"},
  };
  std::vector<std::string> names;
  for (const ComPort& p : sortedComPorts(ports)) names.push_back(p.name);
  EXPECT_EQ(
      (std::vector<std::string>{"COM3", "COM12", "COM1", "COM2", "COM10", "COM9", "CNCA0", "COM8"}),
      names);
}

TEST(Win32PortOrderTest, ChoicesAreTheSortedPortsAndAlwaysTwo) {
  EXPECT_EQ((std::vector<std::string>{"COM1", "COM2"}), comPortChoices({}));
  EXPECT_EQ((std::vector<std::string>{"COM5", "COM1"}),
            comPortChoices({{"COM5", "\\Device\\VCP0", "", ""}}));
  // A listed COM1 is not offered twice.
  EXPECT_EQ((std::vector<std::string>{"COM1", "COM2"}),
            comPortChoices({{"COM1", "\\Device\\Serial0", "", ""}}));
  EXPECT_EQ((std::vector<std::string>{"COM7", "COM1", "COM4"}),
            comPortChoices(
                {{"COM7", "", "", "USB"}, {"COM1", "", "", "ACPI"}, {"COM4", "", "", "BTHENUM"}}));
}

TEST(Win32PortOrderTest, ListTextNamesEachPortAndWhatIsOffered) {
  std::vector<ComPort> sorted = sortedComPorts({
      {"COM1", "\\Device\\Serial0", "Communications Port (COM1)", "ACPI"},
      {"COM4", "\\Device\\VCP0", "USB Serial Port (COM4)", "FTDIBUS"},
      {"COM9", "\\Device\\com0com10", "", ""},
  });
  EXPECT_EQ(
      "Serial ports of this PC:\n"
      "  COM4     USB Serial Port (COM4), USB adapter\n"
      "  COM1     Communications Port (COM1), built-in port\n"
      "  COM9     \\Device\\com0com10\n"
      "Choose one with linkcsv PORT (linkcsv COM4), or --com1 PORT and --com2 PORT.\n"
      "Offered at start-up: com1 = COM4, com2 = COM1\n",
      comPortListText(sorted, "linkcsv", "COM4", "COM1"));
  EXPECT_EQ(
      "No serial ports found on this PC.\n"
      "A USB serial adapter gets a COM port once plugged in: Device Manager shows it\n"
      "under Ports (COM & LPT).\n"
      "Offered at start-up: com1 = COM1, com2 = COM2\n",
      comPortListText({}, "linkfix", "COM1", "COM2"));
}

}  // namespace
