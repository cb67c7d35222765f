#include "link/link_port.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/fake_console.h"
#include "testing/fake_serial_port.h"
#include "testing/test_program.h"

namespace {

struct LinkPortTest : testing::Test {
  FakeSerialPort port;
  FakeConsole console;
  LinkPort link{port, console, PortDevices{"/dev/one", "/dev/two"}};
};

/// The bytes of `text`, each in a read of its own.
std::vector<std::string> eachByte(const std::string& text) {
  std::vector<std::string> reads;
  for (char c : text) reads.push_back(std::string(1, c));
  return reads;
}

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

TEST(LinkPortSplitTest, ALineCutAcrossReadsComesOutWhole) {
  // At 2400 bit/s a reply arrives over several reads; the CR of a line end
  // is often the last byte of one read and its LF the first of the next.
  const struct {
    const char* name;
    std::vector<std::string> reads;
    std::vector<std::string> lines;
  } cases[] = {
      {"CR | LF", {"JOB12\r", "\n"}, {"JOB12"}},
      {"CR | LF and the next line", {"JOB12\r", "\n 250\r\n"}, {"JOB12", " 250"}},
      {"empty line, CR | LF", {"\r", "\n", "?\r\n"}, {"", "?"}},
      {"mid-line", {"JO", "B1", "2\r\n"}, {"JOB12"}},
      {"a cut in each of two lines", {"A\r\nB", "C\r", "\nD\r\n"}, {"A", "BC", "D"}},
      {"a lone CR, then CR | LF", {"A\r", "B\r", "\n"}, {"A\rB"}},
      {"CR | CR LF", {"A\r", "\r\n"}, {"A\r"}},
      {"one byte at a time", eachByte("NAME\r\n\r\nA\rB\nC\r\n"), {"NAME", "", "A\rB\nC"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSerialPort port;
    FakeConsole console;
    LinkPort link(port, console, PortDevices{"/dev/one", "/dev/two"});
    ASSERT_TRUE(link.open());
    for (const std::string& read : c.reads) port.deliver(read);
    std::vector<std::string> lines;
    EXPECT_EQ(-1, exitStatusOf([&] {
      for (size_t i = 0; i < c.lines.size(); ++i) lines.push_back(link.receiveLine());
    }));
    EXPECT_EQ(c.lines, lines);
    EXPECT_EQ(0u, port.available());
    EXPECT_EQ("", port.sent);  // no abort sequence
  }
}

TEST_F(LinkPortTest, KeysDuringAWaitAreDiscardedAndEscAborts) {
  ASSERT_TRUE(link.open());
  console.pressDuringWait("a");
  console.pressDuringWait(std::string("\0A", 2));
  console.pressDuringWait("\x1b");
  EXPECT_EQ(0, exitStatusOf([&] { link.receiveLine(); }));
  EXPECT_EQ("7\r\n", port.sent);
  EXPECT_FALSE(link.isOpen());
  EXPECT_EQ(1, console.clears());
}

TEST_F(LinkPortTest, EndedInputAbortsOnlyWhenTheWaitWouldBlock) {
  ASSERT_TRUE(link.open());
  port.deliver("one\r\n");
  EXPECT_EQ("one", link.receiveLine());
  EXPECT_EQ(0, exitStatusOf([&] { link.receiveLine(); }));
  EXPECT_EQ("7\r\n", port.sent);
}

TEST_F(LinkPortTest, StopSignalAbortsEvenWhileLinesArrive) {
  ASSERT_TRUE(link.open());
  console.signalWhenDone(15);
  port.deliver("one\r\ntwo\r\n");
  console.waitForKeyOrPort(nullptr);  // the script is used up: the signal is raised
  EXPECT_EQ(143, exitStatusOf([&] { link.receiveLine(); }));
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
  EXPECT_EQ(0, exitStatusOf([&] { abortAndExit(link); }));
  EXPECT_EQ("", port.sent);
}

}  // namespace
