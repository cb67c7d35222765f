#include "platform/win32/win32_port_list.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

namespace {

bool underWine() {
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Wine", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

TEST(Win32PortListTest, TheSystemsPortsComeSortedWithTheirNames) {
  std::vector<ComPort> ports = findComPorts();
  for (const ComPort& p : ports) {
    EXPECT_FALSE(p.name.empty());
    EXPECT_EQ(std::string::npos, p.name.find('\0')) << p.name;
    EXPECT_EQ(0u, p.device.rfind("\\Device\\", 0)) << p.device;
  }
  std::vector<std::string> names, sorted;
  for (const ComPort& p : ports) names.push_back(p.name);
  for (const ComPort& p : sortedComPorts(ports)) sorted.push_back(p.name);
  EXPECT_EQ(sorted, names);
  if (underWine()) {
    // scripts/wine-run maps COM1 and COM2 in the prefix's registry.
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "COM1"));
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "COM2"));
  }
}

TEST(Win32PortListTest, ChoicesListAndSameDeviceFollowTheSystemsList) {
  std::vector<std::string> choices = machinePortChoices();
  ASSERT_GE(choices.size(), 2u);
  std::string list = machinePortList("linkfix", choices[0], choices[1]);
  EXPECT_TRUE(list.rfind("Serial ports of this PC:\n", 0) == 0 ||
              list.rfind("No serial ports found on this PC.\n", 0) == 0)
      << list;
  EXPECT_NE(std::string::npos, list.find("Offered at start-up: com1 = " + choices[0] +
                                         ", com2 = " + choices[1] + "\n"))
      << list;
  EXPECT_TRUE(sameDevice("COM3", "\\\\.\\com3"));
  EXPECT_FALSE(sameDevice("COM3", "COM4"));
}

}  // namespace
