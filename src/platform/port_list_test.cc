#include "platform/port_list.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "testing/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

/// A made-up /dev and /sys of a machine with two UARTs among four ttyS
/// devices, a USB adapter with a stable name, a modem and other terminals.
struct FakeMachine {
  FakeMachine() {
    for (const char* name : {"ttyS0", "ttyS1", "ttyS2", "ttyS10", "ttyUSB0", "ttyACM1", "tty0",
                             "tty", "ttyUSB", "console", "null"})
      touch(root / "dev" / name);
    uartType("ttyS0", "4");
    uartType("ttyS1", "0");  // no UART behind it
    uartType("ttyS10", "4");
    // ttyS2 has no sysfs entry and is no device: not a UART.
    fs::create_directories(root / "dev/serial/by-id");
    fs::create_symlink("../../ttyUSB0",
                       root / "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ-if00-port0");
    fs::create_symlink("../../ttyUSB7", root / "dev/serial/by-id/usb-gone-if00-port0");
  }
  void touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path.string());
  }
  void uartType(const std::string& name, const std::string& type) {
    touch(root / "sys/class/tty" / name / "type");
    std::ofstream(root / "sys/class/tty" / name / "type") << type << "\n";
  }

  ScratchDir scratch;
  fs::path root = scratch.path();
};

TEST(PortListTest, FindsTheSerialDevicesWithTheirStableNames) {
  FakeMachine machine;
  std::vector<SerialDevice> devices = findSerialDevices(machine.root.string());
  ASSERT_EQ(4u, devices.size());
  EXPECT_EQ("/dev/ttyACM1", devices[0].path);
  EXPECT_EQ("/dev/ttyS0", devices[1].path);
  EXPECT_EQ("/dev/ttyS10", devices[2].path);  // after ttyS0, ttyS1 ... in number order
  EXPECT_EQ("/dev/ttyUSB0", devices[3].path);
  EXPECT_EQ(std::vector<std::string>{"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ-if00-port0"},
            devices[3].byId);
  EXPECT_TRUE(devices[0].byId.empty());

  EXPECT_TRUE(findSerialDevices((machine.root / "nothing").string()).empty());
}

TEST(PortListTest, TheListingNamesTheDevicesAndHowToChooseOne) {
  std::vector<SerialDevice> devices = {
      {"/dev/ttyS0", {}},
      {"/dev/ttyUSB0", {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ-if00-port0"}}};
  EXPECT_EQ(
      "Serial devices of this machine:\n"
      "  /dev/ttyS0\n"
      "  /dev/ttyUSB0\n"
      "    /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ-if00-port0\n"
      "Choose one with linkfix --com1 DEVICE or --com2 DEVICE.\n"
      "The /dev/serial/by-id names stay the same when the adapter is plugged in again.\n",
      portListText(devices, "linkfix"));
  EXPECT_EQ(
      "Serial devices of this machine:\n"
      "  /dev/ttyS0\n"
      "Choose one with linkcsv --com1 DEVICE or --com2 DEVICE.\n",
      portListText({devices[0]}, "linkcsv"));
  EXPECT_EQ(
      "No serial devices found on this machine.\n"
      "A USB serial adapter appears as /dev/ttyUSB0 or /dev/ttyACM0 once plugged in.\n",
      portListText({}, "linkfix"));
}

}  // namespace
