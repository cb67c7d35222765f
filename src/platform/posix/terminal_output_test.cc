#include "platform/terminal_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include "testing/scratch_dir.h"
#include "testing/test_pipe.h"
#include "testing/test_pty.h"

namespace {

/// A terminal whose output the test can stop and start again from the
/// terminal's side, as Scroll Lock or a hung window would; bytes go out as
/// they are written.
struct StoppableTerminal : TestPty {
  StoppableTerminal() {
    termios t;
    if (!ok() || tcgetattr(slave, &t) != 0) return;
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
  }
  ~StoppableTerminal() { go(); }
  void stop() { tcflow(slave, TCOOFF); }
  void go() {
    if (slave >= 0) tcflow(slave, TCOON);
  }
};

std::string numberedLines(int from, int count) {
  std::string text;
  for (int i = from; i < from + count; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

TEST(TerminalOutputTest, AStoppedTerminalTakesNothingAndGetsEverythingInOrderWhenItGoesOn) {
  StoppableTerminal terminal;
  ASSERT_TRUE(terminal.ok());
  TerminalOutput out(terminal.slave);
  terminal.stop();
  std::string text = numberedLines(1, 3000);  // some 30 KB, far more than a write takes
  for (size_t at = 0; at < text.size(); at += 1000) {
    out.add(text.substr(at, 1000));
    out.write();  // returns at once: the terminal takes nothing
  }
  EXPECT_TRUE(out.holding());
  EXPECT_TRUE(out.stalled());
  EXPECT_EQ("", terminal.receive(50));
  EXPECT_FALSE(out.drain(50));  // gives up on a terminal that takes nothing

  terminal.go();
  std::string shown;
  while (out.holding()) {
    out.write();
    shown += terminal.receive(20);
  }
  shown += terminal.receive(20);
  EXPECT_EQ(text, shown);
  EXPECT_FALSE(out.stalled());
}

TEST(TerminalOutputTest, PastTheLimitTheOldestLinesGiveWayToOneLineThatSaysSo) {
  const size_t limit = 4096;
  struct Case {
    const char* what;
    std::string written;  ///< taken by the terminal before it stops
    std::string held;     ///< added while it takes nothing
    bool cut;             ///< the first line kept may be the end of a cut one
  } cases[] = {
      {"whole lines", "", numberedLines(1, 2000), false},
      {"after half a line shown", "a line shown in pa", "rt\n" + numberedLines(1, 2000), false},
      {"one line without an end", "", std::string(3 * limit, 'x'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoppableTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    TerminalOutput out(terminal.slave, limit);
    out.setLineEnd("\r\n");
    out.add(c.written);
    out.write();
    terminal.stop();
    size_t most = 0;
    for (size_t at = 0; at < c.held.size(); at += 100) {
      out.add(c.held.substr(at, 100));
      most = std::max(most, out.held());
    }
    EXPECT_LE(most, limit);
    terminal.go();
    while (out.holding()) out.write();
    std::string shown = terminal.receiveAtLeast(c.written.size() + 1);
    shown += terminal.receive(20);

    // What was written stands; a new line tells how many lines were dropped;
    // the newest lines follow whole, as added.
    ASSERT_EQ(c.written, shown.substr(0, c.written.size()));
    std::string rest = shown.substr(c.written.size());
    if (!c.written.empty()) {
      ASSERT_EQ("\r\n", rest.substr(0, 2));
      rest.erase(0, 2);
    }
    size_t noticeEnd = rest.find("]\r\n");
    ASSERT_EQ(0u, rest.find("[")) << rest.substr(0, 80);
    ASSERT_NE(std::string::npos, noticeEnd);
    std::string notice = rest.substr(0, noticeEnd + 1);
    std::string kept = rest.substr(noticeEnd + 3);
    EXPECT_NE(std::string::npos, notice.find("not shown: the terminal took no output for a while"))
        << notice;
    EXPECT_FALSE(kept.empty());
    EXPECT_LE(kept.size(), limit);
    ASSERT_GE(c.held.size(), kept.size());
    EXPECT_EQ(c.held.substr(c.held.size() - kept.size()), kept);
    if (c.cut) {
      EXPECT_EQ("[1 line not shown: the terminal took no output for a while]", notice);
    } else {
      EXPECT_EQ('\n', c.held[c.held.size() - kept.size() - 1]) << "a line cut in two";
      size_t dropped = std::count(c.held.begin(), c.held.end(), '\n') -
                       std::count(kept.begin(), kept.end(), '\n');
      EXPECT_EQ("[" + std::to_string(dropped) +
                    " lines not shown: the terminal took no output for a while]",
                notice);
    }
  }
}

TEST(TerminalOutputTest, APipeNobodyReadsHoldsNothingUpAndAReaderThatLeftTakesAllUnseen) {
  signal(SIGPIPE, SIG_IGN);  // as the programs have it
  TestPipe pipe;
  ASSERT_TRUE(pipe.ok());
  TerminalOutput out(pipe.writeEnd);
  for (int i = 0; i < 100; ++i) {
    out.add(numberedLines(i * 1000, 1000));  // far more than the pipe holds
    out.write();
  }
  EXPECT_TRUE(out.holding());
  EXPECT_LE(out.held(), TerminalOutput::kHeldLimit);
  EXPECT_FALSE(out.drain(20));

  close(pipe.readEnd);
  pipe.readEnd = -1;
  out.write();
  EXPECT_FALSE(out.holding());
  EXPECT_EQ(-1, out.pollFd());
  out.add("nobody sees this\n");
  out.write();
  EXPECT_FALSE(out.holding());
}

TEST(TerminalOutputTest, ASocketNobodyReadsHoldsNothingUpThoughItIsWrittenAsItIs) {
  signal(SIGPIPE, SIG_IGN);  // as the programs have it
  int ends[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, ends));
  // A socket has no private description to open: its own, blocking one is
  // written, only as far as a poll finds room.
  TerminalOutput out(ends[0]);
  auto adding = std::async(std::launch::async, [&out] {
    out.add(numberedLines(0, 400000));  // some 4 MB, far more than the socket holds
    out.write();
  });
  bool returned = adding.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  if (!returned) shutdown(ends[1], SHUT_RDWR);  // lets a blocked write fail, so the test ends
  adding.wait();
  EXPECT_TRUE(returned) << "a write waited for the socket";
  EXPECT_TRUE(out.stalled());
  EXPECT_TRUE(out.holding());
  EXPECT_LE(out.held(), TerminalOutput::kHeldLimit);
  close(ends[0]);
  close(ends[1]);
}

TEST(TerminalOutputTest, TellReachesATerminalAPipeAndAFile) {
  const std::string text = "linkfix: the keyboard input has ended.\n";
  StoppableTerminal terminal;
  ASSERT_TRUE(terminal.ok());
  EXPECT_TRUE(TerminalOutput::tell(terminal.slave, text, 1000));
  EXPECT_EQ(text, terminal.receive());
  terminal.stop();
  EXPECT_FALSE(TerminalOutput::tell(terminal.slave, text, 20));  // gives up
  terminal.go();

  TestPipe pipe;
  ASSERT_TRUE(pipe.ok());
  EXPECT_TRUE(TerminalOutput::tell(pipe.writeEnd, text, 1000));
  pipe.closeWrite();
  char buffer[100];
  EXPECT_EQ(static_cast<ssize_t>(text.size()), read(pipe.readEnd, buffer, sizeof buffer));

  ScratchDir scratch;
  std::string path = scratch.path() + "/err.txt";
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(4, write(fd, "old\n", 4));
  EXPECT_TRUE(TerminalOutput::tell(fd, text, 1000));
  close(fd);
  fd = open(path.c_str(), O_RDONLY);
  ssize_t n = read(fd, buffer, sizeof buffer);
  close(fd);
  EXPECT_EQ("old\n" + text, std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0));
}

}  // namespace
