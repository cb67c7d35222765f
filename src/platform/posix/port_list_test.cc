/*
 * Checks discovery, choice and listing of serial devices. FakeMachine builds dev, sys and, where
 * needed, proc files in a scratch directory for findSerialDevices and consoleDevices to read;
 * portChoices and portListText are fed either with what was found there or with devices built by
 * hand. Most listings are compared as whole text, so a change of wording in portListText needs the
 * same change here. The last test needs a working pseudo-terminal, through which it sends bytes by
 * a chosen port.
 */
#include "platform/posix/port_list.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/machine_serial_port.h"
#include "testing/scratch_dir.h"
#include "testing/test_pty.h"

namespace fs = std::filesystem;

namespace {

/// A made-up /dev and /sys of a machine with two UARTs among four ttyS
/// devices, a USB adapter with a stable name, a modem and other terminals.
struct FakeMachine {
  FakeMachine() {
    // tty0 splits into tty and 0, but tty is no accepted prefix; ttyUSB, tty, console and null
    // have no number. None of these may show up in a scan.
    for (const char* name : {"ttyS0", "ttyS1", "ttyS2", "ttyS10", "ttyUSB0", "ttyACM1", "tty0",
                             "tty", "ttyUSB", "console", "null"})
      touch(root / "dev" / name);
    // isUart reads these files: 4 is a type other than unknown and 0 is unknown, so ttyS0 and
    // ttyS10 are found and ttyS1 is not.
    uartType("ttyS0", "4");
    uartType("ttyS1", "0");  // no UART behind it
    uartType("ttyS10", "4");
    // ttyS2 has no sysfs entry and is no device: not a UART.
    fs::create_directories(root / "dev/serial/by-id");
    fs::create_symlink("../../ttyUSB0",
                       root / "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ-if00-port0");
    // findSerialDevices drops this link because dev/ttyUSB7 does not exist in the tree; without
    // that check a fifth device would appear.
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

  ScratchDir scratch;
  fs::path root = scratch.path();
};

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

  EXPECT_TRUE(findSerialDevices((machine.root / "nothing").string()).empty());
}

/// Every line of `text` within 80 columns.
void expectWithin80Columns(const std::string& text) {
  size_t start = 0;
  // The newline itself is not counted, and text after the last newline is not looked at, which is
  // enough for a listing whose lines all end in one.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
}

TEST(PortListTest, TheListingNamesTheDevicesAndHowToChooseOne) {
  // ttyS0 is given first but listed last: inOfferOrder puts the adapter with a by-id name at rank
  // 0 and the built-in port at rank 2.
  std::vector<SerialDevice> devices = {
      device("/dev/ttyS0"),
      device("/dev/ttyUSB0", {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ-if00-port0"})};
  const std::string listing =
      portListText(devices, "linkfix",
                   "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ-if00-port0", "/dev/ttyS0");
  EXPECT_EQ(
      "Serial devices of this machine:\n"
      "  /dev/ttyUSB0\n"
      "    /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ-if00-port0\n"
      "  /dev/ttyS0\n"
      "Choose one with linkfix --com1 DEVICE or --com2 DEVICE.\n"
      "The /dev/serial/by-id names stay the same when the adapter is plugged in again.\n"
      "Offered at start-up:\n"
      "  com1 = /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ-if00-port0\n"
      "  com2 = /dev/ttyS0\n"
      "You may read and write every device listed.\n",
      listing);
  // The sentence about by-id names is 79 characters long, so it has one column to spare.
  expectWithin80Columns(listing);
  // An empty com2 prints as none, and with no by-id name in the list the sentence about those
  // names is left out.
  EXPECT_EQ(
      "Serial devices of this machine:\n"
      "  /dev/ttyS0\n"
      "Choose one with linkcsv --com1 DEVICE or --com2 DEVICE.\n"
      "Offered at start-up:\n"
      "  com1 = /dev/ttyS0\n"
      "  com2 = none\n"
      "You may read and write every device listed.\n",
      portListText({devices[0]}, "linkcsv", "/dev/ttyS0", ""));
}

TEST(PortListTest, WithoutADeviceToUseTheListingSaysSoAndWhatToPlugIn) {
  // In both cases there is no device other than a console, so portListText takes its early return:
  // the plug-in advice replaces the sentence on choosing a device.
  struct Case {
    const char* what;
    std::vector<SerialDevice> devices;
    std::string text;
  } cases[] = {
      {"nothing at all",
       {},
       "No serial devices found on this machine.\n"
       "A USB serial adapter appears as /dev/ttyUSB0 or /dev/ttyACM0 once plugged in;\n"
       "plug one in, or name a device: linkfix --com1 DEVICE.\n"
       "Offered at start-up:\n  com1 = none\n  com2 = none\n"},
      // The console belongs to root and this user may not open it: that is
      // no reason to join a group.
      {"only the console",
       {device("/dev/ttyS0", {}, true, false, "root")},
       "No serial devices found on this machine.\n"
       "/dev/ttyS0 is the system console: it is used only when named.\n"
       "A USB serial adapter appears as /dev/ttyUSB0 or /dev/ttyACM0 once plugged in;\n"
       "plug one in, or name a device: linkfix --com1 DEVICE.\n"
       "Offered at start-up:\n  com1 = none\n  com2 = none\n"},
  };
  for (const Case& c : cases) {
    std::string listing = portListText(c.devices, "linkfix", "", "");
    EXPECT_EQ(c.text, listing) << c.what;
    expectWithin80Columns(listing);
  }
}

TEST(PortListTest, TheGroupRemedyIsOnlyForAGroupThatGrantsSerialAccess) {
  // The console is denied too, but its line carries only the console note, and its group must not
  // turn up in the advice. The two others lead to one piece of advice each: dialout to joining the
  // group, root to asking the administrator.
  SerialDevice console = device("/dev/ttyS0", {}, true, false, "tty");
  SerialDevice denied = device("/dev/ttyAMA0", {}, false, false, "dialout");
  SerialDevice deniedRoot = device("/dev/rfcomm0", {}, false, false, "root");
  const std::string listing =
      portListText({console, denied, deniedRoot}, "linkfix", "/dev/ttyAMA0", "/dev/rfcomm0");
  EXPECT_EQ(
      "Serial devices of this machine:\n"
      "  /dev/ttyS0  (the system console: used only when named)\n"
      "  /dev/ttyAMA0  (no access for you: group dialout)\n"
      "  /dev/rfcomm0  (no access for you)\n"
      "Choose one with linkfix --com1 DEVICE or --com2 DEVICE.\n"
      "Offered at start-up:\n"
      "  com1 = /dev/ttyAMA0\n"
      "  com2 = /dev/rfcomm0\n"
      "To use a device marked \"no access: group dialout\", add yourself to that group\n"
      "(sudo usermod -aG dialout $USER) and log in again.\n"
      "For a device marked \"no access\" alone, ask the administrator for read and\n"
      "write access to it.\n",
      listing);
  expectWithin80Columns(listing);
  // An empty group is what groupOf gives when stat() fails, and 1234 is how it writes a group
  // number without a name. Like root, tty and users, these must lead to the administrator and not
  // to usermod.
  for (const char* group : {"root", "tty", "", "1234", "users"}) {
    std::string text = portListText({device("/dev/ttyUSB0", {}, false, false, group)}, "linkfix",
                                    "/dev/ttyUSB0", "");
    EXPECT_EQ(std::string::npos, text.find("usermod")) << group;
    EXPECT_NE(std::string::npos, text.find("ask the administrator")) << group;
  }
  EXPECT_NE(std::string::npos, portListText({device("/dev/ttyUSB0", {}, false, false, "uucp")},
                                            "linkfix", "/dev/ttyUSB0", "")
                                   .find("(sudo usermod -aG uucp $USER)"));
  EXPECT_TRUE(isSerialAccessGroup("dialout"));
  EXPECT_FALSE(isSerialAccessGroup("root"));
}

TEST(PortListTest, AMachineWhoseOnlySerialDeviceIsTheConsoleOffersNone) {
  // A made-up /dev and /sys: ttyS0 to ttyS3 as the kernel makes them, only
  // ttyS0 a UART, and that the console.
  ScratchDir scratch;
  const fs::path root = scratch.path();
  for (const char* name : {"ttyS0", "ttyS1", "ttyS2", "ttyS3", "tty0", "console"}) {
    fs::create_directories(root / "dev");
    std::ofstream((root / "dev" / name).string());
  }
  // Each of the four has a type file with a number in it, so isUart decides from sysfs and does
  // not reach the ioctl here.
  for (const char* name : {"ttyS0", "ttyS1", "ttyS2", "ttyS3"}) {
    fs::create_directories(root / "sys/class/tty" / name);
    std::ofstream((root / "sys/class/tty" / name / "type").string())
        << (std::string(name) == "ttyS0" ? "4\n" : "0\n");
  }
  fs::create_directories(root / "sys/class/tty/console");
  std::ofstream((root / "sys/class/tty/console/active").string()) << "ttyS0\n";

  std::vector<SerialDevice> devices = findSerialDevices(root.string());
  ASSERT_EQ(1u, devices.size());
  EXPECT_TRUE(devices[0].isConsole);
  std::vector<std::string> choices = portChoices(devices, consoleDevices(root.string()));
  // choices[0] is evaluated only when the check fails, which is when there is an element to show.
  EXPECT_TRUE(choices.empty()) << choices[0];
  // Position 0 means the listing starts with these lines; what follows them is not checked here.
  EXPECT_EQ(0u, portListText(devices, "linkfix", "", "")
                    .find("No serial devices found on this machine.\n"
                          "/dev/ttyS0 is the system console: it is used only when named.\n"));
}

TEST(PortListTest, BuiltInAndBluetoothPortsAreFoundAndTheConsoleIsMarked) {
  FakeMachine machine;
  machine.touch(machine.root / "dev/ttyAMA0");
  machine.touch(machine.root / "dev/rfcomm0");
  // tty0 is in both files but may appear once. consoleDevices reads the active file first, so
  // ttyS10, which only proc/consoles has, comes last.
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
    EXPECT_EQ(d.path == "/dev/ttyS0" || d.path == "/dev/ttyS10", d.isConsole) << d.path;
    EXPECT_TRUE(d.mayOpen) << d.path;  // the test made them
    EXPECT_NE("", d.group) << d.path;
  }
  EXPECT_EQ((std::vector<std::string>{"/dev/rfcomm0", "/dev/ttyACM1", "/dev/ttyAMA0", "/dev/ttyS0",
                                      "/dev/ttyS10", "/dev/ttyUSB0"}),
            paths);
  // Six devices are found and four offered, as ttyS0 and ttyS10 are consoles. rfcomm0 sorts first
  // by name but has rank 3, so it is offered last.
  EXPECT_EQ((std::vector<std::string>{"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ-if00-port0",
                                      "/dev/ttyACM1", "/dev/ttyAMA0", "/dev/rfcomm0"}),
            portChoices(devices, consoleDevices(machine.root.string())));

  // The listing names them in the order they are offered, the consoles in
  // their place and marked.
  std::istringstream listing(portListText(devices, "linkfix", "", ""));
  std::vector<std::string> listed;
  // Device lines start with two spaces and /dev/. By-id names are indented by four spaces and the
  // offer lines go on with com1 or com2, so both are passed over.
  for (std::string line; std::getline(listing, line);)
    if (line.rfind("  /dev/", 0) == 0) listed.push_back(line);
  EXPECT_EQ((std::vector<std::string>{"  /dev/ttyUSB0", "  /dev/ttyACM1", "  /dev/ttyAMA0",
                                      "  /dev/ttyS0  (the system console: used only when named)",
                                      "  /dev/ttyS10  (the system console: used only when named)",
                                      "  /dev/rfcomm0"}),
            listed);
}

TEST(PortListTest, ChoicesPutUsbAdaptersFirstAndNeverTheConsole) {
  const SerialDevice usb = device("/dev/ttyUSB0", {"/dev/serial/by-id/usb-FTDI-port0"});
  const SerialDevice acm = device("/dev/ttyACM0");
  const SerialDevice uart = device("/dev/ttyS0");
  const SerialDevice uart4 = device("/dev/ttyS4");
  const SerialDevice pi = device("/dev/ttyAMA0");
  const SerialDevice bluetooth = device("/dev/rfcomm0");
  const SerialDevice consoleUart = device("/dev/ttyS0", {}, true);
  // In the case on the order of kinds, ttyAMA0 comes before ttyS0 only because it is given first:
  // both have rank 2 and the sort is stable. In the last case the console list is empty, so the
  // flag on the device alone must keep it out.
  struct Case {
    const char* what;
    std::vector<SerialDevice> devices;
    std::vector<std::string> consoles;
    std::vector<std::string> choices;
  } cases[] = {
      // Only devices that were found: none is made up to fill com1 and com2.
      {"nothing found", {}, {}, {}},
      {"nothing found, ttyS0 is the console", {}, {"ttyS0"}, {}},
      {"the order of kinds",
       {bluetooth, acm, pi, uart, usb},
       {},
       {"/dev/serial/by-id/usb-FTDI-port0", "/dev/ttyACM0", "/dev/ttyAMA0", "/dev/ttyS0",
        "/dev/rfcomm0"}},
      {"a console UART is left out",
       {consoleUart, uart4, usb},
       {"ttyS0"},
       {"/dev/serial/by-id/usb-FTDI-port0", "/dev/ttyS4"}},
      {"one adapter alone", {usb}, {}, {"/dev/serial/by-id/usb-FTDI-port0"}},
      {"only the console", {consoleUart}, {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.choices, portChoices(c.devices, c.consoles)) << c.what;
}

TEST(PortListTest, AUsbAdapterStoodInByAPseudoTerminalIsOfferedByItsStableName) {
  TestPty adapter;
  ASSERT_TRUE(adapter.ok());
  FakeMachine machine;
  // Two links in a row: the by-id name leads to dev/ttyUSB3, and that to the pseudo-terminal.
  // findSerialDevices goes by the name ttyUSB3 and does not test what kind of file is behind it.
  fs::create_symlink(adapter.slavePath, machine.root / "dev/ttyUSB3");
  fs::create_symlink("../../ttyUSB3", machine.root / "dev/serial/by-id/usb-Prolific_PL2303-port0");
  std::vector<SerialDevice> devices = findSerialDevices(machine.root.string());
  std::vector<std::string> choices = portChoices(devices, {});
  // Both adapters have rank 0, so ttyUSB0 stays before ttyUSB3 by number.
  ASSERT_EQ("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ-if00-port0", choices[0]);
  ASSERT_EQ("/dev/serial/by-id/usb-Prolific_PL2303-port0", choices[1]);

  // Choices carry no root, as on a real machine, so the tree's root goes in front. From here on
  // the variable hides the helper function device() in this test.
  std::string device = machine.root.string() + choices[1];
  EXPECT_TRUE(sameDevice(device, adapter.slavePath));
  EXPECT_TRUE(sameDevice(device, (machine.root / "dev/ttyUSB3").string()));
  EXPECT_FALSE(sameDevice(device, (machine.root / "dev/ttyUSB0").string()));
  // Neither name can be looked up, so only equal text makes two of them the same.
  EXPECT_FALSE(sameDevice("/dev/ttyNoSuchPort1", "/dev/ttyNoSuchPort2"));
  EXPECT_TRUE(sameDevice("/dev/ttyNoSuchPort1", "/dev/ttyNoSuchPort1"));

  MachineSerialPort port("linkfix");
  ASSERT_TRUE(port.open(device, nullptr));
  // The digit, CR and LF make three bytes; they must come out at the other end unchanged, with no
  // further CR before the LF.
  EXPECT_EQ(3u, port.writeSome("1\r\n"));
  EXPECT_EQ("1\r\n", adapter.receive());
}

}  // namespace
