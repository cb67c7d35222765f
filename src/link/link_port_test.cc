#include "link/link_port.h"

#include <gtest/gtest.h>

#include "link/program_exit.h"
#include "platform/fake_clock.h"
#include "platform/fake_console.h"
#include "platform/fake_serial_port.h"

namespace {

struct LinkPortTest : testing::Test {
  FakeSerialPort port;
  FakeConsole console;
  FakeClock clock;
  LinkPort link{port, console, clock, PortDevices{"/dev/one", "/dev/two"}};

  int exitStatus(const std::function<void()>& f) {
    try {
      f();
    } catch (const ProgramExit& e) {
      return e.status;
    }
    return -1;
  }
};

TEST_F(LinkPortTest, SendForms) {
  ASSERT_TRUE(link.open());
  link.sendLine("1");
  link.sendLineExtraCr("8");
  link.sendRaw("AB");
  link.sendRaw("");
  EXPECT_EQ("1\r\n8\r\n\rAB", port.sent);
}

TEST_F(LinkPortTest, ReceiveLineSplitsOnlyAtCrLf) {
  ASSERT_TRUE(link.open());
  console.type("x");  // the operator goes on typing after the replies
  port.deliver("\r\n12\r\nA\rB\nC\r\nrest");
  EXPECT_EQ("", link.receiveLine());
  EXPECT_EQ("12", link.receiveLine());
  EXPECT_EQ("A\rB\nC", link.receiveLine());
  port.deliver("\r");
  port.deliver("\n");
  EXPECT_EQ("rest", link.receiveLine());
  EXPECT_FALSE(console.scriptUsedUp());
}

TEST_F(LinkPortTest, KeysDuringAWaitAreDiscardedAndEscAborts) {
  ASSERT_TRUE(link.open());
  console.pressDuringWait("a");
  console.pressDuringWait(std::string("\0A", 2));
  console.pressDuringWait("\x1b");
  EXPECT_EQ(0, exitStatus([&] { link.receiveLine(); }));
  EXPECT_EQ("7\r\n", port.sent);
  EXPECT_FALSE(link.isOpen());
  EXPECT_EQ(1, console.clears());
}

TEST_F(LinkPortTest, EndedInputAbortsOnlyWhenTheWaitWouldBlock) {
  ASSERT_TRUE(link.open());
  port.deliver("one\r\n");
  EXPECT_EQ("one", link.receiveLine());
  EXPECT_EQ(0, exitStatus([&] { link.receiveLine(); }));
  EXPECT_EQ("7\r\n", port.sent);
}

TEST_F(LinkPortTest, StopSignalAbortsEvenWhileLinesArrive) {
  ASSERT_TRUE(link.open());
  console.signalWhenDone(15);
  port.deliver("one\r\ntwo\r\n");
  console.waitForKeyOrPort(nullptr);  // the script is used up: the signal is raised
  EXPECT_EQ(143, exitStatus([&] { link.receiveLine(); }));
  EXPECT_EQ("7\r\n", port.sent);
}

TEST_F(LinkPortTest, SwitchingTwiceReturnsToCom1) {
  ASSERT_TRUE(link.open());
  EXPECT_EQ("/dev/one", port.device);
  link.switchPort();
  EXPECT_EQ("com2", link.portName());
  EXPECT_EQ("/dev/two", port.device);
  link.switchPort();
  EXPECT_EQ("com1", link.portName());
  EXPECT_EQ("/dev/one", port.device);
  EXPECT_EQ(3, port.opens);
}

TEST_F(LinkPortTest, AFailedOpenIsReportedAndNothingIsSent) {
  port.refusals["/dev/one"] = "cannot open /dev/one: No such file or directory";
  std::string err;
  EXPECT_FALSE(link.open(&err));
  EXPECT_EQ("cannot open /dev/one: No such file or directory", err);
  EXPECT_EQ(0, exitStatus([&] { abortAndExit(link); }));
  EXPECT_EQ("", port.sent);
}

}  // namespace
