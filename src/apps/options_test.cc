/*
 * These tests feed literal argument lists to parseOptions and compare the filled AppOptions, or
 * the error text, with what each list should give. Most are tables whose rows each get a new
 * AppOptions, so that values set by one row cannot reach the next. The port test goes one step
 * further and passes the parsed options to choosePorts, which has to come after the parse because
 * it fills only what the command line left open. The help text is searched for the option names.
 */
#include "apps/options.h"

#include <gtest/gtest.h>

#include "platform/printer.h"

TEST(OptionsTest, DefaultsAndValues) {
  AppOptions o;
  std::string error;
  ASSERT_TRUE(parseOptions({}, &o, &error));
  EXPECT_EQ(AppOptions::Run, o.action);
  EXPECT_EQ("", o.devices.com1);  // none until the machine's devices are looked at
  EXPECT_EQ("", o.devices.com2);
  EXPECT_EQ(defaultPrinterDestination(), o.printer);  // "|lp", or Windows' default printer
  EXPECT_FALSE(o.verify);

  // The same AppOptions goes through all the parses of this test. Here both spellings of a value
  // are mixed, the next argument and the part after "=", and the printer command keeps its blanks
  // because it is one argument.
  ASSERT_TRUE(parseOptions(
      {"--com1", "/dev/ttyUSB0", "--com2=/dev/pts/3", "--printer", "|lpr -P office"}, &o, &error));
  EXPECT_EQ("/dev/ttyUSB0", o.devices.com1);
  EXPECT_EQ("/dev/pts/3", o.devices.com2);
  EXPECT_EQ("|lpr -P office", o.printer);
  EXPECT_FALSE(o.verify);
  ASSERT_TRUE(parseOptions({"--verify"}, &o, &error));
  EXPECT_TRUE(o.verify);
  EXPECT_EQ(AppOptions::Run, o.action);
  // A switch refuses an attached value, even one that reads like a yes.
  EXPECT_FALSE(parseOptions({"--verify=yes"}, &o, &error));
}

TEST(OptionsTest, Actions) {
  struct Case {
    const char* arg;
    AppOptions::Action action;
  } cases[] = {{"--help", AppOptions::Help},
               {"-h", AppOptions::Help},
               {"--version", AppOptions::Version},
               {"-V", AppOptions::Version},
               {"--list-ports", AppOptions::ListPorts}};
  for (const Case& c : cases) {
    AppOptions o;
    std::string error;
    // Asking for help or the version is a successful parse: the request shows in action, and false
    // is kept for wrong options.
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
      {{"-v"}, "unknown option -v"},
      {{"--trace"}, "option --trace needs a value"},
      {{"/dev/ttyS0", "/dev/ttyS1"}, "more than one DEVICE (/dev/ttyS0, /dev/ttyS1)"},
      {{"/dev/ttyUSB0", "--com1", "/dev/ttyS0"},
       "a DEVICE argument and --com1 both name com1 (/dev/ttyS0, /dev/ttyUSB0)"},
      {{"--", ""}, "DEVICE is empty"},
      {{"--", "--help", "x"}, "more than one DEVICE (--help, x)"},
  };
  // The messages are compared in full, so their wording is fixed here. "--printer=" counts as a
  // missing value, just like "--com1" at the end. After "--" even "--help" is a DEVICE, which is
  // why "--help" and "x" make two of them. In the clash over com1 the value of --com1 is named
  // first, though DEVICE came first.
  for (const Case& c : cases) {
    AppOptions o;
    std::string error;
    EXPECT_FALSE(parseOptions(c.args, &o, &error));
    EXPECT_EQ(c.error, error);
  }
}

TEST(OptionsTest, ADeviceArgumentIsCom1AndDoubleDashEndsTheOptions) {
  struct Case {
    std::vector<std::string> args;
    const char* com1;
    bool com1Given;
    bool com2Given;
    const char* trace;
  } cases[] = {
      {{}, "", false, false, ""},
      {{"/dev/ttyUSB0"}, "/dev/ttyUSB0", true, false, ""},
      {{"--trace", "t.log", "/dev/ttyUSB0"}, "/dev/ttyUSB0", true, false, "t.log"},
      {{"/dev/ttyACM0", "--com2=/dev/ttyS1"}, "/dev/ttyACM0", true, true, ""},
      {{"--com2", "/dev/ttyS1"}, "", false, true, ""},
      {{"--trace=-", "--", "-odd-name"}, "-odd-name", true, false, "-"},
      {{"--", "--list-ports"}, "--list-ports", true, false, ""},
      {{"--no-progress", "/dev/ttyUSB0"}, "/dev/ttyUSB0", true, false, ""},
  };
  // A lone "-" is accepted as the value of --trace, while "-odd-name" can be a device only because
  // "--" stands before it. Naming com2 alone leaves com1Given false.
  for (const Case& c : cases) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(parseOptions(c.args, &o, &error)) << error;
    EXPECT_EQ(AppOptions::Run, o.action) << c.com1;
    EXPECT_EQ(c.com1, o.devices.com1);
    EXPECT_EQ(c.com1Given, o.com1Given) << c.com1;
    EXPECT_EQ(c.com2Given, o.com2Given) << c.com1;
    EXPECT_EQ(c.trace, o.trace) << c.com1;
    // The expected value is worked out from the row: progress is off only where --no-progress is
    // the first argument, so a row with it elsewhere would need another check. The test for an
    // empty list must come first, as args[0] does not exist there.
    EXPECT_EQ(c.args.empty() || c.args[0] != "--no-progress", o.progress) << c.com1;
  }
}

TEST(OptionsTest, PortsNotGivenAreChosenFromTheMachine) {
  const std::vector<std::string> usbAndUart = {"/dev/serial/by-id/usb-FTDI-port0", "/dev/ttyS0"};
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> choices;
    const char* com1;
    const char* com2;
  } cases[] = {
      {{}, usbAndUart, "/dev/serial/by-id/usb-FTDI-port0", "/dev/ttyS0"},
      // Only devices the machine has are offered.
      {{}, {"/dev/ttyUSB0"}, "/dev/ttyUSB0", ""},
      {{}, {}, "", ""},
      {{}, {"/dev/ttyS1", "/dev/ttyS2"}, "/dev/ttyS1", "/dev/ttyS2"},  // ttyS0 is the console
      {{"/dev/ttyACM0"}, usbAndUart, "/dev/ttyACM0", "/dev/serial/by-id/usb-FTDI-port0"},
      // A choice the other port already has is not offered twice.
      {{"--com2", "/dev/ttyS0"}, {"/dev/ttyS0", "/dev/ttyUSB1"}, "/dev/ttyUSB1", "/dev/ttyS0"},
      {{"--com1", "/dev/ttyS0"}, {"/dev/ttyS0", "/dev/ttyUSB1"}, "/dev/ttyS0", "/dev/ttyUSB1"},
      {{"--com1", "/dev/a", "--com2", "/dev/b"}, usbAndUart, "/dev/a", "/dev/b"},
  };
  for (const Case& c : cases) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(parseOptions(c.args, &o, &error)) << error;
    // With com2 given as /dev/ttyS0 and the choices ttyS0 and ttyUSB1, com1 passes over ttyS0 and
    // gets ttyUSB1. With com1 given as ttyACM0, com2 gets the first choice, not the second.
    choosePorts(c.choices, &o);
    EXPECT_EQ(c.com1, o.devices.com1) << testing::PrintToString(c.args);
    EXPECT_EQ(c.com2, o.devices.com2) << testing::PrintToString(c.args);
  }
}

TEST(OptionsTest, HelpNamesEveryOption) {
  std::string help = helpText("linkcsv");
  // Position 0 means that the help text starts with the usage lines.
  EXPECT_EQ(0u, help.find(usageText("linkcsv")));
  // The two blanks after the last "--" matter: without them the search would be met by the start
  // of any long option.
  for (const char* option : {"DEVICE", "--com1", "--com2", "--printer", "--trace", "--list-ports",
                             "--no-progress", "-h, --help", "-V, --version", "--  "})
    EXPECT_NE(std::string::npos, help.find(option)) << option;
}
