#include "platform/win32/win32_com_names.h"

#include <gtest/gtest.h>

namespace {

TEST(ComNamesTest, PortNumbersFromEveryFormOfTheName) {
  struct Case {
    const char* name;
    int number;
  } cases[] = {
      {"COM1", 1},          {"com3", 3},        {"Com9", 9},    {"COM10", 10}, {"COM256", 256},
      {"\\\\.\\COM12", 12}, {"\\\\.\\com1", 1}, {"COM0", 0},    {"COM257", 0}, {"COM01", 0},
      {"COM", 0},           {"COM3:", 0},       {"COM1000", 0}, {"LPT1", 0},   {"/dev/ttyS0", 0},
      {"\\\\.\\CNCA0", 0},  {"\\\\?\\COM3", 0}, {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.number, comPortNumber(c.name)) << c.name;
}

TEST(ComNamesTest, PortsAreOpenedInTheDeviceForm) {
  EXPECT_EQ("\\\\.\\COM1", comDevicePath("COM1"));
  EXPECT_EQ("\\\\.\\COM12", comDevicePath("com12"));  // COM12 alone names no device
  EXPECT_EQ("\\\\.\\COM256", comDevicePath("\\\\.\\com256"));
  // Other names reach the system unchanged.
  EXPECT_EQ("\\\\.\\CNCA0", comDevicePath("\\\\.\\CNCA0"));
  EXPECT_EQ("COM257", comDevicePath("COM257"));
  EXPECT_EQ("notes.txt", comDevicePath("notes.txt"));
}

TEST(ComNamesTest, SamePortWhateverTheSpelling) {
  EXPECT_TRUE(sameComPort("COM3", "\\\\.\\com3"));
  EXPECT_TRUE(sameComPort("com10", "COM10"));
  EXPECT_TRUE(sameComPort("\\\\.\\CNCA0", "\\\\.\\cnca0"));
  EXPECT_FALSE(sameComPort("COM3", "COM30"));
  EXPECT_FALSE(sameComPort("COM1", "COM2"));
}

}  // namespace
