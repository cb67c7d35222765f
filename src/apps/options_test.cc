#include "apps/options.h"

#include <gtest/gtest.h>

TEST(OptionsTest, DefaultsAndValues) {
  AppOptions o;
  std::string error;
  ASSERT_TRUE(parseOptions({}, &o, &error));
  EXPECT_EQ(AppOptions::Run, o.action);
  EXPECT_EQ("/dev/ttyS0", o.devices.com1);
  EXPECT_EQ("/dev/ttyS1", o.devices.com2);
  EXPECT_EQ("|lp", o.printer);

  ASSERT_TRUE(parseOptions(
      {"--com1", "/dev/ttyUSB0", "--com2=/dev/pts/3", "--printer", "|lpr -P office"}, &o, &error));
  EXPECT_EQ("/dev/ttyUSB0", o.devices.com1);
  EXPECT_EQ("/dev/pts/3", o.devices.com2);
  EXPECT_EQ("|lpr -P office", o.printer);
}

TEST(OptionsTest, Actions) {
  struct Case {
    const char* arg;
    AppOptions::Action action;
  } cases[] = {{"--help", AppOptions::Help},
               {"-h", AppOptions::Help},
               {"--version", AppOptions::Version},
               {"--list-ports", AppOptions::ListPorts}};
  for (const Case& c : cases) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(parseOptions({c.arg}, &o, &error)) << c.arg;
    EXPECT_EQ(c.action, o.action) << c.arg;
  }
}

TEST(OptionsTest, WrongOptionsAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--com3", "x"}, "unknown option --com3"},
      {{"--com1"}, "option --com1 needs a value"},
      {{"--printer="}, "option --printer needs a value"},
      {{"--help=yes"}, "option --help takes no value"},
      {{"/dev/ttyS0"}, "unknown option /dev/ttyS0"},
  };
  for (const Case& c : cases) {
    AppOptions o;
    std::string error;
    EXPECT_FALSE(parseOptions(c.args, &o, &error));
    EXPECT_EQ(c.error, error);
  }
}
