/*
 * Tests how serial devices are found, which of them are chosen for com1 and com2, and the exact
 * text of their listing. Discovery runs against a throwaway directory tree that stands in for the
 * root directory, so the hardware of the machine running the tests does not matter. The listing
 * tests and the table of choices use device values built by hand. The last test goes end to end:
 * it opens a choice found in the tree and sends bytes through it.
 */
#include "platform/port_list.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/posix_serial_port.h"
#include "testing/scratch_dir.h"
#include "testing/test_pty.h"

namespace fs = std::filesystem;

namespace {

/// A made-up /dev and /sys of a machine with two UARTs among four ttyS
/// devices, a USB adapter with a stable name, a modem and other terminals.
struct FakeMachine {
  FakeMachine() {
    // ttyUSB has no number, and tty0, tty, console and null are no serial lines; a scan must leave
    // them all out.
    for (const char* name : {"ttyS0", "ttyS1", "ttyS2", "ttyS10", "ttyUSB0", "ttyACM1", "tty0",
                             "tty", "ttyUSB", "console", "null"})
      touch(root / "dev" / name);
    uartType("ttyS0", "4");
    uartType("ttyS1", "0");  // no UART behind it
    uartType("ttyS10", "4");
    // ttyS2 has no sysfs entry and is no device: not a UART.
    fs::create_directories(root / "dev/serial/by-id");
    // The target is relative to the link's own directory: from dev/serial/by-id, ../../ttyUSB0
    // leads to dev/ttyUSB0 in this tree and not to the real /dev.
    fs::create_symlink("../../ttyUSB0",
                       root / "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ-if00-port0");
    // dev/ttyUSB7 is not created, so this link dangles. It must not add a device, which is why a
    // scan of this tree yields four devices and not five.
    fs::create_symlink("../../ttyUSB7", root / "dev/serial/by-id/usb-gone-if00-port0");
  }
  void touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path.string());
  }
  void write(const fs::path& path, const std::string& text) {
    touch(path);
    std::ofstream(path.string()) << text;
  }
  void uartType(const std::string& name, const std::string& type) {
    touch(root / "sys/class/tty" / name / "type");
    std::ofstream(root / "sys/class/tty" / name / "type") << type << "\n";
  }

  // scratch must stay above root: members are initialised in declaration order, and root starts
  // from scratch.path().
  ScratchDir scratch;
  fs::path root = scratch.path();
};

// The defaults describe an ordinary device: no stable name, not the console, open to this user, no
// group given. The values fill SerialDevice by position, so they must follow the order of its
// fields.
SerialDevice device(const std::string& path, std::vector<std::string> byId = {},
                    bool isConsole = false, bool mayOpen = true, const std::string& group = "") {
  return SerialDevice{path, std::move(byId), isConsole, mayOpen, group};
}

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

  // A root that does not exist gives an empty list, not an exception.
  EXPECT_TRUE(findSerialDevices((machine.root / "nothing").string()).empty());
}

TEST(PortListTest, TheListingNamesTheDevicesAndHowToChooseOne) {
  std::vector<SerialDevice> devices = {
      device("/dev/ttyS0"),
      device("/dev/ttyUSB0", {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ-if00-port0"})};
  EXPECT_EQ(
      "Serial devices of this machine:\n"
      "  /dev/ttyS0\n"
      "  /dev/ttyUSB0\n"
      "    /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ-if00-port0\n"
      "Choose one with linkfix --com1 DEVICE or --com2 DEVICE.\n"
      "The /dev/serial/by-id names stay the same when the adapter is plugged in again.\n"
      "Offered at start-up: com1 = /dev/ttyUSB0, com2 = /dev/ttyS0\n"
      "You may read and write every device listed.\n",
      portListText(devices, "linkfix", "/dev/ttyUSB0", "/dev/ttyS0"));
  // With no stable name in the list, the sentence about /dev/serial/by-id is gone. /dev/ttyS1 is
  // offered although it is not among the devices, so the offer is printed as passed.
  EXPECT_EQ(
      "Serial devices of this machine:\n"
      "  /dev/ttyS0\n"
      "Choose one with linkcsv --com1 DEVICE or --com2 DEVICE.\n"
      "Offered at start-up: com1 = /dev/ttyS0, com2 = /dev/ttyS1\n"
      "You may read and write every device listed.\n",
      portListText({devices[0]}, "linkcsv", "/dev/ttyS0", "/dev/ttyS1"));
  EXPECT_EQ(
      "No serial devices found on this machine.\n"
      "A USB serial adapter appears as /dev/ttyUSB0 or /dev/ttyACM0 once plugged in.\n"
      "Offered at start-up: com1 = /dev/ttyS0, com2 = /dev/ttyS1\n",
      portListText({}, "linkfix", "/dev/ttyS0", "/dev/ttyS1"));
}

TEST(PortListTest, TheListingMarksTheConsoleAndDevicesThisUserMayNotOpen) {
  // The three devices cover the notes a line can carry: console, denied with a known group, and
  // denied without one. A denied device also replaces the closing sentence about reading and
  // writing every device with the advice on groups.
  SerialDevice console = device("/dev/ttyS0", {}, true, true, "dialout");
  SerialDevice denied = device("/dev/ttyAMA0", {}, false, false, "dialout");
  SerialDevice deniedNoGroup = device("/dev/rfcomm0", {}, false, false, "");
  EXPECT_EQ(
      "Serial devices of this machine:\n"
      "  /dev/ttyS0  (the system console: used only when named)\n"
      "  /dev/ttyAMA0  (no access for you: group dialout)\n"
      "  /dev/rfcomm0  (no access for you)\n"
      "Choose one with linkfix --com1 DEVICE or --com2 DEVICE.\n"
      "Offered at start-up: com1 = /dev/ttyAMA0, com2 = /dev/rfcomm0\n"
      "To use a device marked \"no access\", add yourself to its group\n"
      "(sudo usermod -aG dialout $USER) and log in again.\n",
      portListText({console, denied, deniedNoGroup}, "linkfix", "/dev/ttyAMA0", "/dev/rfcomm0"));
  // With no group known for the denied device, the command shows the placeholder GROUP instead of
  // a name.
  EXPECT_NE(std::string::npos,
            portListText({deniedNoGroup}, "linkfix", "/dev/rfcomm0", "/dev/ttyS0")
                .find("(sudo usermod -aG GROUP $USER)"));
}

TEST(PortListTest, BuiltInAndBluetoothPortsAreFoundAndTheConsoleIsMarked) {
  FakeMachine machine;
  machine.touch(machine.root / "dev/ttyAMA0");
  machine.touch(machine.root / "dev/rfcomm0");
  // tty0 stands in both files but is expected once. The names of the active file come first, then
  // the one that only proc/consoles adds, ttyS10.
  machine.write(machine.root / "sys/class/tty/console/active", "tty0 ttyS0\n");
  machine.write(machine.root / "proc/consoles",
                "ttyS10               -W- (E  p  )    4:74\n"
                "tty0                 -WU (EC p  )    4:1\n");
  EXPECT_EQ((std::vector<std::string>{"tty0", "ttyS0", "ttyS10"}),
            consoleDevices(machine.root.string()));

  std::vector<SerialDevice> devices = findSerialDevices(machine.root.string());
  std::vector<std::string> paths;
  for (const SerialDevice& d : devices) {
    paths.push_back(d.path);
    // Comparing the two truth values checks both directions: the consoles are marked and no other
    // device is.
    EXPECT_EQ(d.path == "/dev/ttyS0" || d.path == "/dev/ttyS10", d.isConsole) << d.path;
    EXPECT_TRUE(d.mayOpen) << d.path;  // the test made them
    EXPECT_NE("", d.group) << d.path;
  }
  EXPECT_EQ((std::vector<std::string>{"/dev/rfcomm0", "/dev/ttyACM1", "/dev/ttyAMA0", "/dev/ttyS0",
                                      "/dev/ttyS10", "/dev/ttyUSB0"}),
            paths);
  // Six devices are found but four are offered, since ttyS0 and ttyS10 are consoles. The order
  // differs from the list above too: rfcomm0 moves from first to last.
  EXPECT_EQ((std::vector<std::string>{"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ-if00-port0",
                                      "/dev/ttyACM1", "/dev/ttyAMA0", "/dev/rfcomm0"}),
            portChoices(devices, consoleDevices(machine.root.string())));
}

TEST(PortListTest, ChoicesPutUsbAdaptersFirstAndNeverTheConsole) {
  const SerialDevice usb = device("/dev/ttyUSB0", {"/dev/serial/by-id/usb-FTDI-port0"});
  const SerialDevice acm = device("/dev/ttyACM0");
  const SerialDevice uart = device("/dev/ttyS0");
  const SerialDevice uart4 = device("/dev/ttyS4");
  const SerialDevice pi = device("/dev/ttyAMA0");
  const SerialDevice bluetooth = device("/dev/rfcomm0");
  const SerialDevice consoleUart = device("/dev/ttyS0", {}, true);
  // When the found devices give fewer than two choices, ttyS names fill up to two, starting at
  // ttyS0 and passing over consoles: with ttyS0 as the console the result is ttyS1 and ttyS2. The
  // last case sets only the flag on the device and leaves the console list empty, so the flag
  // alone must suffice.
  struct Case {
    const char* what;
    std::vector<SerialDevice> devices;
    std::vector<std::string> consoles;
    std::vector<std::string> choices;
  } cases[] = {
      {"nothing found", {}, {}, {"/dev/ttyS0", "/dev/ttyS1"}},
      {"nothing found, ttyS0 is the console", {}, {"ttyS0"}, {"/dev/ttyS1", "/dev/ttyS2"}},
      {"the order of kinds",
       {bluetooth, acm, pi, uart, usb},
       {},
       {"/dev/serial/by-id/usb-FTDI-port0", "/dev/ttyACM0", "/dev/ttyAMA0", "/dev/ttyS0",
        "/dev/rfcomm0"}},
      {"a console UART is left out",
       {consoleUart, uart4, usb},
       {"ttyS0"},
       {"/dev/serial/by-id/usb-FTDI-port0", "/dev/ttyS4"}},
      {"one adapter and a UART that is not listed",
       {usb},
       {},
       {"/dev/serial/by-id/usb-FTDI-port0", "/dev/ttyS0"}},
      {"a listed ttyS0 that is the console is not added back",
       {consoleUart},
       {},
       {"/dev/ttyS1", "/dev/ttyS2"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.choices, portChoices(c.devices, c.consoles)) << c.what;
}

TEST(PortListTest, AUsbAdapterStoodInByAPseudoTerminalIsOfferedByItsStableName) {
  TestPty adapter;
  ASSERT_TRUE(adapter.ok());
  FakeMachine machine;
  fs::create_symlink(adapter.slavePath, machine.root / "dev/ttyUSB3");
  fs::create_symlink("../../ttyUSB3", machine.root / "dev/serial/by-id/usb-Prolific_PL2303-port0");
  std::vector<SerialDevice> devices = findSerialDevices(machine.root.string());
  std::vector<std::string> choices = portChoices(devices, {});
  ASSERT_EQ("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ-if00-port0", choices[0]);
  ASSERT_EQ("/dev/serial/by-id/usb-Prolific_PL2303-port0", choices[1]);

  // Choices are paths as on the machine, without the tree's root, so the root goes in front before
  // the file can be opened.
  std::string device = machine.root.string() + choices[1];
  EXPECT_TRUE(sameDevice(device, adapter.slavePath));
  EXPECT_TRUE(sameDevice(device, (machine.root / "dev/ttyUSB3").string()));
  EXPECT_FALSE(sameDevice(device, (machine.root / "dev/ttyUSB0").string()));
  EXPECT_FALSE(sameDevice("/dev/ttyNoSuchPort1", "/dev/ttyNoSuchPort2"));
  EXPECT_TRUE(sameDevice("/dev/ttyNoSuchPort1", "/dev/ttyNoSuchPort1"));

  PosixSerialPort port("linkfix");
  ASSERT_TRUE(port.open(device, nullptr));
  // The digit, CR and LF make three bytes, and they must arrive unchanged, with no further CR put
  // before the LF.
  EXPECT_EQ(3u, port.writeSome("1\r\n"));
  EXPECT_EQ("1\r\n", adapter.receive());
}

}  // namespace
