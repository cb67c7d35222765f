#include "platform/posix/posix_console.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/posix/stop_signals.h"
#include "testing/test_pipe.h"
#include "testing/test_pty.h"

namespace {

struct PosixConsoleTest : testing::Test {
  void SetUp() override {
    ASSERT_TRUE(pty.ok());
    std::string err;
    ASSERT_TRUE(installStopSignals(&err)) << err;  // as the program does at its start
  }
  void TearDown() override { clearStopSignal(); }

  /// The next `count` keys, each waited for.
  std::vector<Key> keys(PosixConsole& console, size_t count) {
    std::vector<Key> out;
    while (out.size() < count && console.waitForKeyOrPort(nullptr))
      out.push_back(console.takeKey());
    return out;
  }

  TestPty pty;
};

/// The terminal's settings, padding bytes zeroed so that memcmp compares them.
termios settingsOf(int fd) {
  termios t;
  memset(&t, 0, sizeof t);
  EXPECT_EQ(0, tcgetattr(fd, &t));
  return t;
}

TEST_F(PosixConsoleTest, TerminalKeysAreSingleBytesOrOneKeyPerEscapeSequence) {
  const Key esc(1, kEsc);
  auto none = [](char code) { return Key{'\0', code}; };
  struct Case {
    std::string typed;
    std::vector<Key> keys;
  } cases[] = {
      {"\x1b[A", {none('A')}},                     // arrow up
      {"\x1b", {esc}},                             // ESC alone, at once
      {"\x1b\x1b", {esc, esc}},                    //
      {"\x1bx", {esc, "x"}},                       // Alt+x
      {"\x1bOP", {none('P')}},                     // F1 (SS3)
      {"\x1b[15~", {none('~')}},                   // F5
      {"\x1b[1;5C", {none('C')}},                  // Ctrl+right
      {"\x1b[[A", {none('A')}},                    // F1 on the Linux console
      {"a\x1b[Bb", {"a", none('B'), "b"}},         //
      {"\x1b[1\r", {none('['), "\r"}},             // a sequence cut short
      {"\r\n", {"\r", "\n"}},                      // Enter, then Ctrl+J
      {"\x03\x7f\xe9", {"\x03", "\x7f", "\xe9"}},  // Ctrl+C is a signal only when ISIG applies
  };
  for (const Case& c : cases) {
    PosixConsole console(pty.slave, pty.slave);
    if (c.typed == "\x03\x7f\xe9") {
      // Ctrl+C would raise SIGINT on this terminal; type it with ISIG off.
      termios t;
      tcgetattr(pty.slave, &t);
      t.c_lflag &= ~ISIG;
      tcsetattr(pty.slave, TCSANOW, &t);
    }
    pty.send(c.typed);
    EXPECT_EQ(c.keys, keys(console, c.keys.size())) << testing::PrintToString(c.typed);
    EXPECT_EQ("", console.takeKey()) << testing::PrintToString(c.typed);
  }
}

TEST_F(PosixConsoleTest, AnIncompleteSequenceIsOneKeyAndWhatFollowsLaterIsOrdinary) {
  PosixConsole console(pty.slave, pty.slave);
  pty.send("\x1b[2");
  EXPECT_EQ((std::vector<Key>{Key{'\0', '['}}), keys(console, 1));
  pty.send("~");
  EXPECT_EQ((std::vector<Key>{"~"}), keys(console, 1));
}

TEST_F(PosixConsoleTest, RawModeWhileInUseAndTheSettingsComeBackByteForByte) {
  termios before = settingsOf(pty.slave);
  termios after;
  {
    PosixConsole console(pty.slave, pty.slave);
    EXPECT_EQ("", console.error());
    termios during = settingsOf(pty.slave);
    EXPECT_FALSE(during.c_lflag & (ICANON | ECHO));
    EXPECT_TRUE(during.c_lflag & ISIG);  // Ctrl+C still stops the program
    EXPECT_FALSE(during.c_iflag & (ICRNL | IXON));
    EXPECT_EQ(_POSIX_VDISABLE, during.c_cc[VSUSP]);
    console.restore();
    after = settingsOf(pty.slave);
    EXPECT_EQ(0, memcmp(&before, &after, sizeof before));
    // Changed meanwhile by someone else: the console's end leaves it alone.
    termios other = after;
    other.c_lflag &= ~ECHO;
    tcsetattr(pty.slave, TCSANOW, &other);
    console.restore();
    after = settingsOf(pty.slave);
    EXPECT_FALSE(after.c_lflag & ECHO);
    tcsetattr(pty.slave, TCSANOW, &before);
  }
  { PosixConsole console(pty.slave, pty.slave); }
  after = settingsOf(pty.slave);
  EXPECT_EQ(0, memcmp(&before, &after, sizeof before));
}

TEST_F(PosixConsoleTest, ReadLineEchoesErasesAndIgnoresOtherKeys) {
  PosixConsole console(pty.slave, pty.slave);
  pty.send(
      "\x7f"
      "ab\x7f"
      "c\bd\x1b[A\x01\te\r"
      "next\r");
  EXPECT_EQ("ade", console.readLine());
  EXPECT_EQ(-1, console.stopStatus());
  // The line end goes out as the terminal's output settings make CR LF of it.
  EXPECT_EQ("ab\b \bc\b \bde\r\n", pty.receive());
  EXPECT_EQ("next", console.readLine());
  pty.receive();

  pty.send("x\xc3\xa9\x7f\n");  // a two-byte character is erased whole; LF ends a line too
  EXPECT_EQ("x", console.readLine());
  EXPECT_EQ("x\xc3\xa9\b \b\r\n", pty.receive());
}

TEST_F(PosixConsoleTest, ScreenControlsGoOutAsTheyAreWhenFlushed) {
  PosixConsole console(pty.slave, pty.slave);
  console.clearScreen();
  console.print("A > ");
  console.beep();
  console.printLine("B");
  EXPECT_EQ("", pty.receive(20));  // held back until a wait or a flush
  console.flush();
  EXPECT_EQ(
      "\x1b[H\x1b[2J"
      "A > \aB\r\n",
      pty.receive());
}

TEST_F(PosixConsoleTest, HeldOutputIsWrittenBeforeAWaitBlocksOrWhenABlockIsFull) {
  PosixConsole console(pty.slave, pty.slave);
  console.printLine("Touch any key when ready.");
  // The operator answers only what has been shown; a wait that kept the
  // prompt back would wait for ever (the guard ends it after 30 s, long
  // enough for a program held up on a busy machine).
  std::string seen;
  std::thread operatorAtTheTerminal([&] {
    for (int i = 0; i < 300 && seen.find("ready.") == std::string::npos; ++i) seen += pty.receive();
    pty.send("k");
  });
  EXPECT_TRUE(console.waitForKeyOrPort(nullptr));
  operatorAtTheTerminal.join();
  EXPECT_EQ("Touch any key when ready.\r\n", seen);
  EXPECT_EQ("k", console.takeKey());

  // A stream of lines goes out in blocks, without any wait.
  const std::string line(99, 'x');
  for (int i = 0; i < 100; ++i) console.printLine(line);
  size_t arrived = pty.receive().size();
  EXPECT_GE(arrived, 100u * 101 - 4096);
  EXPECT_LT(arrived, 100u * 101);
  console.restore();  // and the rest at the end
  EXPECT_EQ(100u * 101, arrived + pty.receive().size());
}

TEST_F(PosixConsoleTest, AStoppedTerminalHoldsNothingUpAndAWaitShowsAllOnceItGoesOn) {
  PosixConsole console(pty.slave, pty.slave);
  tcflow(pty.slave, TCOOFF);  // as Scroll Lock, or a window that hangs
  const std::string line(99, 'x');
  std::atomic<bool> returned{false};
  std::thread program([&] {
    for (int i = 0; i < 300; ++i) console.printLine(line);
    console.flush();
    EXPECT_TRUE(console.waitForKeyOrPort(nullptr, 10));
    EXPECT_EQ("", console.takeKey());
    returned = true;
  });
  // A guard against hanging: a console that waits for the terminal is
  // let go on by starting the terminal again, after 60 s (a busy machine
  // may hold the program up for seconds).
  for (int i = 0; i < 6000 && !returned; ++i) usleep(10000);
  bool returnedWhileStopped = returned;
  tcflow(pty.slave, TCOON);
  // Started again, the terminal gets everything while the program waits for
  // a key: the operator answers what has been shown.
  std::string shown;
  std::thread operatorAtTheTerminal([&] {
    shown = pty.receiveAtLeast(300 * 101, 10);
    program.join();
    pty.send("k");
  });
  EXPECT_TRUE(returnedWhileStopped) << "the console waited for a stopped terminal";
  if (!returnedWhileStopped) {
    operatorAtTheTerminal.join();
    return;
  }
  EXPECT_TRUE(console.waitForKeyOrPort(nullptr));
  operatorAtTheTerminal.join();
  std::string expected;
  for (int i = 0; i < 300; ++i) expected += line + "\r\n";
  EXPECT_EQ(expected, shown);
  EXPECT_EQ("k", console.takeKey());
}

TEST_F(PosixConsoleTest, PipedInputTakesCrLfAsOneEnterAndEndsTheProgramAtItsEnd) {
  TestPipe in;
  TestPipe out;
  PosixConsole console(in.readEnd, out.writeEnd);
  EXPECT_TRUE(in.send("abc\r\nde\ny\r\n\r\r\nlast"));
  in.closeWrite();
  EXPECT_EQ("abc", console.readLine());
  EXPECT_EQ("de", console.readLine());
  EXPECT_EQ(std::vector<Key>({"y", "\r", "\r", "\r"}), keys(console, 4));
  EXPECT_EQ(-1, console.stopStatus());    // the input has not run out at a wait yet
  EXPECT_EQ("last", console.readLine());  // cut short by the end of input
  EXPECT_EQ(0, console.stopStatus());
  EXPECT_FALSE(console.waitForKeyOrPort(nullptr));
  EXPECT_EQ("", console.readLine());
  EXPECT_EQ("", console.takeKey());
}

TEST_F(PosixConsoleTest, ALastLineIsUsedBeforeTheEndOfInputCounts) {
  TestPipe in;
  TestPipe out;
  PosixConsole console(in.readEnd, out.writeEnd);
  EXPECT_TRUE(in.send("y\r\n"));
  in.closeWrite();
  EXPECT_EQ("y", console.readLine());
  EXPECT_EQ(-1, console.stopStatus());
  EXPECT_FALSE(console.waitForKeyOrPort(nullptr));
  EXPECT_EQ(0, console.stopStatus());
}

TEST_F(PosixConsoleTest, AHungUpTerminalCountsAsSighup) {
  // Whether the read or SIGHUP tells of the hang-up first, it ends the
  // program as SIGHUP does (this terminal is no controlling one: no signal).
  PosixConsole console(pty.slave, pty.slave);
  pty.closeMaster();
  EXPECT_FALSE(console.waitForKeyOrPort(nullptr));
  EXPECT_EQ(128 + SIGHUP, console.stopStatus());
  EXPECT_EQ("", console.takeKey());
  EXPECT_EQ(128 + SIGHUP, console.stopStatus());
  console.printLine("nobody reads this");  // no error, no signal
}

TEST_F(PosixConsoleTest, ContinuedAfterAStopTheTerminalIsRawAgainAndTheScreenRedrawn) {
  termios before = settingsOf(pty.slave);
  PosixConsole console(pty.slave, pty.slave);
  console.printLine("gone");
  console.clearScreen();
  console.printLine("Heading");
  console.beep();
  console.print("Name > ");
  // The operator types, the program is stopped, and the shell puts its own
  // settings back before the program is continued.
  std::string seen;
  std::thread shell([&] {
    auto waitFor = [&](const std::string& text) {
      while (seen.find(text) == std::string::npos) seen += pty.receive(20);
    };
    pty.send("ab");
    waitFor("Name > ab");
    tcsetattr(pty.slave, TCSANOW, &before);
    kill(getpid(), SIGCONT);
    waitFor("\x1b[H\x1b[2JHeading\r\nName > ab");
    pty.send("c\r");
  });
  EXPECT_EQ("abc", console.readLine());
  shell.join();
  // Only what was shown since the screen was cleared, without the beep.
  EXPECT_EQ("\x1b[H\x1b[2JHeading\r\nName > ab", seen.substr(seen.rfind("\x1b[H")));
  termios during = settingsOf(pty.slave);
  EXPECT_FALSE(during.c_lflag & (ICANON | ECHO));
  EXPECT_EQ(_POSIX_VDISABLE, during.c_cc[VSUSP]);
  console.restore();
  termios after = settingsOf(pty.slave);
  EXPECT_EQ(0, memcmp(&before, &after, sizeof before));
}

TEST_F(PosixConsoleTest, AStopSignalCutsAWaitShort) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    PosixConsole console(pty.slave, pty.slave);
    std::thread sender([sig] {
      usleep(50000);
      kill(getpid(), sig);
    });
    EXPECT_FALSE(console.waitForKeyOrPort(nullptr)) << sig;
    sender.join();
    EXPECT_EQ(128 + sig, console.stopStatus());
    // Every later wait returns at once, a line read included.
    pty.send("typed\r");
    EXPECT_EQ("", console.readLine());
    EXPECT_FALSE(console.waitForKeyOrPort(nullptr));
    clearStopSignal();
    EXPECT_EQ("typed", console.readLine());
    pty.receive(20);
  }
}

}  // namespace
