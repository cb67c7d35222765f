#include "link/link_port.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "testing/fake_clock.h"
#include "testing/fake_console.h"
#include "testing/fake_serial_port.h"
#include "testing/test_program.h"

namespace {

struct LinkPortTest : testing::Test {
  FakeSerialPort port;
  FakeConsole console;
  FakeClock clock;
  LinkPort link{port, console, clock, PortDevices{"/dev/one", "/dev/two"}};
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
    FakeClock clock;
    LinkPort link(port, console, clock, PortDevices{"/dev/one", "/dev/two"});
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

TEST_F(LinkPortTest, AVanishedPortEndsAsAnAbortWithTheDeviceNamed) {
  ASSERT_TRUE(link.open());
  port.deliver("last\r\n");
  port.vanish("the device has hung up");
  EXPECT_EQ("last", link.receiveLine());  // what arrived before is still handed out
  try {
    link.receiveLine();
    FAIL() << "the wait went on";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(1, e.status);
    EXPECT_EQ(
        "/dev/one (com1) has gone: the device has hung up. Check the cable and its adapter, then "
        "start the program again.",
        e.reason);
  }
  EXPECT_EQ("", port.sent);  // a gone device takes nothing, not even the end command
  EXPECT_FALSE(link.isOpen());
  EXPECT_EQ(1, console.clears());
}

/// A console at which every wait for room lets `perWait` bytes leave the
/// port's full output queue, as a slow cable does; `atWait`, when set, is
/// called with the number of each such wait before the bytes leave.
struct SlowLineConsole : FakeConsole {
  explicit SlowLineConsole(FakeSerialPort& port) : port(port) {}
  bool waitForKeyOrRoom(SerialPort* p, int timeoutMs) override {
    ++waits;
    if (atWait) atWait(waits);
    port.drain(perWait);
    return FakeConsole::waitForKeyOrRoom(p, timeoutMs);
  }

  FakeSerialPort& port;
  size_t perWait = 7;
  int waits = 0;
  std::function<void(int)> atWait;
};

/// A data line far longer than the port's output queue.
std::string longDataLine() {
  std::string line;
  for (int i = 0; line.size() < 5000; ++i) line += std::to_string(i) + ",";
  return line;
}

TEST(LinkPortSendTest, ALineLongerThanTheQueueGoesOutWholeHoweverSlowlyTheLineDrains) {
  FakeSerialPort port;
  port.outputQueue = 100;
  SlowLineConsole console(port);
  console.type("x");  // the operator's next answer, not taken by the send
  FakeClock clock;
  LinkPort link(port, console, clock, PortDevices{});
  ASSERT_TRUE(link.open());
  const std::string line = longDataLine();
  link.sendRaw(line);
  link.sendLineExtraCr("?");
  EXPECT_TRUE(port.sent == line + "?\r\n\r") << port.sent.size();
  EXPECT_GE(console.waits, static_cast<int>(line.size() / console.perWait) - 20);
  EXPECT_EQ(0u, port.discarded);
  EXPECT_TRUE(link.isOpen());
  EXPECT_FALSE(console.scriptUsedUp());
}

TEST(LinkPortSendTest, TheScreenShowsWhatWasPrintedBeforeASendFirstWaitsForRoom) {
  FakeSerialPort port;
  port.outputQueue = 100;
  SlowLineConsole console(port);
  console.type("x");  // the operator's next answer, not taken by the send
  console.holdOutput();
  std::string shownAtFirstWait;
  console.atWait = [&](int wait) {
    if (wait == 1) shownAtFirstWait = console.shown();
  };
  FakeClock clock;
  LinkPort link(port, console, clock, PortDevices{});
  ASSERT_TRUE(link.open());
  // The queue has room for part of the line only: 60 bytes of an earlier
  // line are still waiting in it.
  ASSERT_EQ(60u, port.writeSome(std::string(60, '-')));
  console.printLine("Sending NOTES");
  const std::string line = longDataLine();
  link.sendRaw(line);
  EXPECT_EQ("Sending NOTES\n", shownAtFirstWait);
  EXPECT_TRUE(port.sent == std::string(60, '-') + line) << port.sent.size();
}

TEST(LinkPortSendTest, EscAStopSignalOrTheEndOfInputDuringALongSendEndItAsAnAbort) {
  const struct {
    const char* name;
    int signal;  ///< 0: none
    bool esc;
    int status;
  } cases[] = {
      {"ESC", 0, true, 0},
      {"SIGTERM", 15, false, 143},
      {"SIGHUP", 1, false, 129},
      {"the keyboard input ends", 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSerialPort port;
    port.outputQueue = 100;
    SlowLineConsole console(port);
    console.perWait = 0;  // nothing drains the line
    // Each comes as the send first waits for room.
    if (c.signal != 0) console.signalWhenDone(c.signal);
    if (c.esc) console.pressDuringWait("\x1b");
    FakeClock clock;
    LinkPort link(port, console, clock, PortDevices{});
    ASSERT_TRUE(link.open());
    const std::string line = longDataLine();
    EXPECT_EQ(c.status, exitStatusOf([&] { link.sendRaw(line); }));
    // The line went out in part, then what had not left was dropped and the
    // end command followed.
    ASSERT_EQ(103u, port.sent.size());
    const std::string part = port.sent.substr(0, port.sent.size() - 3);
    EXPECT_LT(part.size(), line.size());
    EXPECT_TRUE(line.compare(0, part.size(), part) == 0);
    EXPECT_EQ("7\r\n", port.sent.substr(part.size()));
    EXPECT_EQ(100u, port.discarded);
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(1, console.clears());
  }
}

TEST(LinkPortSendTest, APortThatVanishesDuringASendEndsTheProgramWithTheReason) {
  FakeSerialPort port;
  port.outputQueue = 100;
  SlowLineConsole console(port);
  console.type("x");
  console.atWait = [&](int wait) {
    if (wait == 20) port.vanish("the device has hung up");
  };
  FakeClock clock;
  LinkPort link(port, console, clock, PortDevices{"/dev/one", "/dev/two"});
  ASSERT_TRUE(link.open());
  const std::string line = longDataLine();
  try {
    link.sendRaw(line);
    FAIL() << "the send went on";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(1, e.status);
    EXPECT_EQ(
        "/dev/one (com1) has gone: the device has hung up. Check the cable and its adapter, then "
        "start the program again.",
        e.reason);
  }
  EXPECT_LT(port.sent.size(), line.size());
  EXPECT_TRUE(line.compare(0, port.sent.size(), port.sent) == 0);
  EXPECT_FALSE(link.isOpen());
}

TEST(LinkPortSendTest, TheEndCommandGoesOutEvenWhenNothingDrainsTheLine) {
  FakeSerialPort port;
  port.outputQueue = 100;
  FakeConsole console;
  FakeClock clock;
  LinkPort link(port, console, clock, PortDevices{});
  ASSERT_TRUE(link.open());
  link.sendRaw(std::string(100, 'x'));  // fits exactly: no wait
  EXPECT_EQ(std::string(100, 'x'), port.sent);
  EXPECT_EQ(0, exitStatusOf([&] { link.receiveLine(); }));  // the input is over
  EXPECT_EQ(std::string(100, 'x') + "7\r\n", port.sent);
  EXPECT_EQ(100u, port.discarded);
}

/// A console on which every timed wait for the HP-71 lasts its whole time
/// limit by `clock`, and the HP-71 sends each scripted piece at its time.
struct TimedLineConsole : FakeConsole {
  TimedLineConsole(FakeClock& clock, FakeSerialPort& port) : clock(clock), port(port) {}
  bool waitForKeyOrPort(SerialPort* p, int timeoutMs) override {
    if (p == nullptr || timeoutMs < 0) return FakeConsole::waitForKeyOrPort(p, timeoutMs);
    clock.monotonic += timeoutMs / 1000.0;
    while (!pieces.empty() && pieces.front().first <= clock.monotonic) {
      port.deliver(pieces.front().second);
      pieces.pop_front();
    }
    if (pieces.empty() && port.available() == 0) return FakeConsole::waitForKeyOrPort(p, -1);
    return true;
  }
  /// At `seconds` after the start (by `clock`), the HP-71 sends `bytes`.
  void hp71Sends(double seconds, const std::string& bytes) {
    pieces.push_back({start + seconds, bytes});
  }

  FakeClock& clock;
  FakeSerialPort& port;
  double start = clock.monotonic;
  std::deque<std::pair<double, std::string>> pieces;
};

TEST_F(LinkPortTest, ASilentHp71IsToldOncePerWaitAfterFiveSecondsWithoutAByte) {
  const std::string notice =
      "No answer from the HP-71 yet: is ZEB running, is the cable in? ESC ends.\n";
  const struct {
    const char* name;
    std::vector<std::pair<double, std::string>> pieces;  ///< seconds after the wait began
    std::string screen;
  } cases[] = {
      {"an answer at once", {{0.1, "A\r\n"}}, ""},
      {"an answer after 4.9 s", {{4.9, "A\r\n"}}, ""},
      {"an answer after 5.1 s", {{5.1, "A\r\n"}}, notice},
      {"a byte every 4 s", {{4, "x"}, {8, "y"}, {12, "\r"}, {16, "\n"}}, ""},
      {"a minute of silence", {{60, "A\r\n"}}, notice},
      {"silence after the first byte", {{1, "x"}, {6.5, "\r\n"}}, notice},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSerialPort line;
    FakeClock time;
    TimedLineConsole screen(time, line);
    LinkPort timedLink(line, screen, time, PortDevices{});
    ASSERT_TRUE(timedLink.open());
    for (const auto& piece : c.pieces) screen.hp71Sends(piece.first, piece.second);
    timedLink.receiveLine();
    EXPECT_EQ(c.screen, screen.screen());
    // The next wait has its own count.
    screen.start = time.monotonic;
    screen.hp71Sends(5.5, "B\r\n");
    EXPECT_EQ("B", timedLink.receiveLine());
    EXPECT_EQ(c.screen + notice, screen.screen());
  }
}

TEST_F(LinkPortTest, TheCommandGoesOutAgainEveryTwoSecondsUntilTheFirstByteOfAnAnswer) {
  // A stray byte in front of the connect command makes the HP-71 read a line
  // it does not know and stay silent; the command again arrives whole.
  const struct {
    const char* name;
    std::vector<std::pair<double, std::string>> pieces;  ///< seconds after the wait began
    std::string sentAgain;
    int resends;
    double firstByte;
  } cases[] = {
      {"an answer at once", {{0.1, "A\r\n"}}, "", 0, 0.1},
      {"an answer after 1.9 s", {{1.9, "A\r\n"}}, "", 0, 1.9},
      {"an answer to the second", {{2.5, "A\r\n"}}, "1\r\n", 1, 2.5},
      {"an answer to the third", {{5.5, "A\r\n"}}, "1\r\n1\r\n", 2, 5.5},
      {"a slow answer begun in time", {{1.5, "A"}, {7, "\r\n"}}, "", 0, 1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSerialPort line;
    FakeClock time;
    TimedLineConsole screen(time, line);
    LinkPort timedLink(line, screen, time, PortDevices{});
    ASSERT_TRUE(timedLink.open());
    for (const auto& piece : c.pieces) screen.hp71Sends(piece.first, piece.second);
    LinkPort::FirstAnswer first;
    EXPECT_EQ("A", timedLink.receiveLineResending("1", 2.0, &first));
    EXPECT_EQ(c.sentAgain, line.sent);
    EXPECT_EQ(c.resends, first.resends);
    // Seen at the end of the wait in which it came.
    EXPECT_GE(first.secondsToFirstByte, c.firstByte);
    EXPECT_LT(first.secondsToFirstByte, c.firstByte + 0.26);
    // A plain wait never sends.
    screen.start = time.monotonic;
    screen.hp71Sends(3, "B\r\n");
    EXPECT_EQ("B", timedLink.receiveLine());
    EXPECT_EQ(c.sentAgain, line.sent);
  }
}

/// Counts the looks at the keyboard.
struct CountingConsole : FakeConsole {
  Key takeKey() override {
    ++looks;
    return FakeConsole::takeKey();
  }
  int looks = 0;
};

TEST_F(LinkPortTest, TheKeyboardIsLookedAtPerReadAndEveryFewDozenLines) {
  FakeSerialPort line;
  line.wholeReads = true;  // the HP-71 has streamed far ahead
  CountingConsole keys;
  LinkPort streamed(line, keys, clock, PortDevices{});
  ASSERT_TRUE(streamed.open());
  std::string stream;
  for (int i = 0; i < 200; ++i) stream += std::to_string(i) + "\r\n";
  line.deliver(stream);  // well within one read
  for (int i = 0; i < 200; ++i) ASSERT_EQ(std::to_string(i), streamed.receiveLine());
  EXPECT_LE(keys.looks, 1 + 200 / LinkPort::kLinesPerKeyLook);

  // ESC pressed while lines already read are handed out ends the stream
  // within a few dozen lines.
  line.deliver(stream);
  EXPECT_EQ("0", streamed.receiveLine());
  keys.pressDuringWait("\x1b");
  int handedOut = 1;
  try {
    for (; handedOut < 200; ++handedOut) streamed.receiveLine();
  } catch (const ProgramExit& e) {
    EXPECT_EQ(0, e.status);
  }
  EXPECT_LE(handedOut, LinkPort::kLinesPerKeyLook);
  EXPECT_EQ("7\r\n", line.sent);
}

TEST_F(LinkPortTest, ALineBeyondOneMegabyteIsCutAndTheOperatorToldOnce) {
  for (bool wholeReads : {false, true}) {
    SCOPED_TRACE(wholeReads ? "in one read" : "in pieces");
    FakeSerialPort line;
    line.wholeReads = wholeReads;
    FakeConsole screen;
    LinkPort cut(line, screen, clock, PortDevices{});
    ASSERT_TRUE(cut.open());
    const std::string longLine(LinkPort::kLongestLine + 3000000, 'x');
    line.deliver("before\r\n" + longLine + "\r\nafter\r\n");
    EXPECT_EQ("before", cut.receiveLine());
    EXPECT_TRUE(cut.receiveLine() == longLine.substr(0, LinkPort::kLongestLine));
    EXPECT_EQ("after", cut.receiveLine());
    EXPECT_EQ("A line from the HP-71 is longer than 1 MB: the rest of that line is dropped.\n",
              screen.screen());
  }
}

TEST_F(LinkPortTest, LookingForAWholeLineTakesInNoMoreOfAnEndlessLineThanIsKept) {
  FakeSerialPort line;
  FakeConsole screen;
  LinkPort link(line, screen, clock, PortDevices{});
  ASSERT_TRUE(link.open());
  const size_t sent = 3 * LinkPort::kLongestLine;
  for (size_t i = 0; i < sent; i += 4096) line.deliver(std::string(4096, 'x'));
  EXPECT_FALSE(link.lineReady());
  // What is not taken stays in the port, so a faster sender is held back.
  EXPECT_GE(line.available(), sent - LinkPort::kLongestLine - 4096);
  line.deliver("\r\nnext\r\n");
  EXPECT_TRUE(link.receiveLine() == std::string(LinkPort::kLongestLine, 'x'));
  EXPECT_EQ("next", link.receiveLine());
}

}  // namespace
