/*
 * Plays startUp() from the port question to the four stored reply values against a fake port,
 * console and clock. Keys are queued before the call, and the port's peer callback answers what
 * the program sends. Where timing matters, the clock or the console delivers bytes as simulated
 * time moves on, so streaming and slow answers need no real waiting. The tests then compare the
 * bytes sent, the values in ctx.status and the screens, and for early endings the exit status.
 */
#include "startup/start_up.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "testing/fake_clock.h"
#include "testing/fake_console.h"
#include "testing/fake_serial_port.h"
#include "testing/string_printer.h"
#include "testing/test_program.h"

namespace {

/// An HP-71 that answers the connect command with four lines.
struct StartUpTest : testing::Test {
  // Call this before startUp(), since the callback runs when the program sends. Anything other
  // than the exact connect line gets no answer, so a "7" would go unanswered.
  void answerConnect(const std::string& replies) {
    t.port.peer = [this, replies](const std::string& bytes) {
      if (bytes == "1\r\n") t.port.deliver(replies);
    };
  }
  TestProgram t;
};

const char kPortScreen[] = "COMM port = com1 (/dev/com1)\n\nOkay? (Y/N)\n";

TEST_F(StartUpTest, EnterConfirmsAndTheFourRepliesAreKept) {
  answerConnect("JOB12\r\n 250\r\n20\r\nNOTES\r\n");
  // Enter answers the port question, and the space is the key for "Touch any key when ready."
  t.console.type("\r ");
  startUp(t.ctx);
  EXPECT_EQ("1\r\n", t.port.sent);
  EXPECT_EQ("JOB12", t.ctx.status.defaultHp71CoordFile);
  EXPECT_EQ(250, t.ctx.status.hp71Count);
  EXPECT_EQ(20, t.ctx.status.hp71DescWidth);
  EXPECT_EQ("NOTES", t.ctx.status.defaultHp71TextFile);
  // Each clearScreen() begins a new entry, and entry 0 is what stood before the first one. The
  // port question is therefore at index 1.
  ASSERT_EQ(4u, t.console.screens().size());
  EXPECT_EQ(kPortScreen, t.console.screens()[1]);
  EXPECT_EQ("Run ZEB on HP-71.\n\nTouch any key when ready.\n", t.console.screens()[2]);
  EXPECT_EQ("Connecting with HP-71.\n\nStand by.\n", t.console.screens()[3]);
}

TEST_F(StartUpTest, RepliesAreReadAsRoundedNumbers) {
  // Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14. Text without a number gives
  // 0, and the blank inside " 4 0" is skipped to give 40. The first and last lines are valid file
  // names in each row, otherwise startUp() would ask to connect again.
  struct Case {
    const char* replies;
    int32_t count;
    int16_t width;
  } cases[] = {
      {"?\r\n0\r\n0\r\n?\r\n", 0, 0},
      {"A\r\n12.5\r\n13.5\r\nB\r\n", 12, 14},
      {"A\r\nnone\r\n 4 0\r\nB\r\n", 0, 40},
      {"A\r\n1E3\r\n-0\r\nB\r\n", 1000, 0},
  };
  for (const Case& c : cases) {
    TestProgram u;
    u.port.peer = [&](const std::string&) { u.port.deliver(c.replies); };
    u.console.type("yx");
    startUp(u.ctx);
    EXPECT_EQ(c.count, u.ctx.status.hp71Count) << c.replies;
    EXPECT_EQ(c.width, u.ctx.status.hp71DescWidth) << c.replies;
  }
}

TEST_F(StartUpTest, NTwiceComesBackToCom1AndOtherKeysAskAgain) {
  answerConnect("?\r\n0\r\n0\r\n?\r\n");
  t.console.type("Nn");
  // The length is passed because this two-byte key starts with a zero byte; without it the string
  // would end up empty.
  t.console.typeKey(std::string("\0A", 2));
  t.console.type("\x1bY\x1b");  // ESC is an ordinary key here
  startUp(t.ctx);
  EXPECT_EQ("com1", t.link.portName());
  EXPECT_EQ("/dev/com1", t.port.device);
  // N leads to com2 at s[2] and n back to com1 at s[3]. The two-byte key and the ESC each draw the
  // same question again, s[4] and s[5]. Y then confirms, and the last ESC serves as the "any key"
  // at s[6].
  const auto& s = t.console.screens();
  EXPECT_EQ(kPortScreen, s[1]);
  EXPECT_EQ("COMM port = com2 (/dev/com2)\n\nOkay? (Y/N)\n", s[2]);
  EXPECT_EQ(kPortScreen, s[3]);
  EXPECT_EQ(kPortScreen, s[4]);
  EXPECT_EQ(kPortScreen, s[5]);
  EXPECT_EQ("Run ZEB on HP-71.\n\nTouch any key when ready.\n", s[6]);
  EXPECT_EQ("1\r\n", t.port.sent);
}

TEST_F(StartUpTest, APortThatCannotBeOpenedIsExplainedAndNothingIsSentOnIt) {
  TestProgram u;
  // With the link closed, confirmPort() has to open it itself and so receives the refusal text.
  u.link.close();
  u.port.refusals["/dev/com1"] =
      "Cannot open com1 (/dev/com1): No such file or directory\n"
      "See linkfix --list-ports.";
  u.port.peer = [&](const std::string&) { u.port.deliver("?\r\n0\r\n0\r\n?\r\n"); };
  // The first y tries com1 again and is refused, N switches to com2, the second y confirms it, and
  // the space starts the connection.
  u.console.type("yNy ");
  startUp(u.ctx);
  // The beep comes first as \a, and the second line end is the empty line showOpenError() prints
  // below the reason.
  const std::string error =
      "\aCannot open com1 (/dev/com1): No such file or directory\nSee linkfix --list-ports.\n\n";
  EXPECT_EQ(error + kPortScreen, u.console.screens()[1]);
  EXPECT_EQ(error + kPortScreen, u.console.screens()[2]);  // confirming tried again
  EXPECT_EQ("COMM port = com2 (/dev/com2)\n\nOkay? (Y/N)\n", u.console.screens()[3]);
  EXPECT_EQ("/dev/com2", u.port.device);
  EXPECT_EQ("1\r\n", u.port.sent);
}

TEST_F(StartUpTest, EscWhileWaitingForTheConnectionSends7) {
  t.console.type("y ");
  // No peer is set, so the connect command stays unanswered and the ESC meets the wait for the
  // first reply line. The abort sequence then adds "7" after the "1".
  t.console.pressDuringWait("\x1b");
  EXPECT_EQ(0, t.run([&] { startUp(t.ctx); }));
  EXPECT_EQ("1\r\n7\r\n", t.port.sent);
  EXPECT_EQ("", t.console.screen());
}

TEST_F(StartUpTest, WithNoPortOpenEscOrTheEndOfInputAtThePortQuestionEndsWithTheReason) {
  const std::string com1Error =
      "Cannot open com1 (/dev/com1): No such file or directory\nSee linkfix --list-ports.\n";
  // In the fourth row n moves to com2, whose refusal replaces the reason for com1, so com2's text
  // must be the one left on the screen. In the last row com2 opens, and the end of input takes the
  // ordinary abort with status 0.
  struct Case {
    const char* keys;
    bool com2Opens;
    int status;
    const char* lastScreen;
  } cases[] = {
      {"\x1b", false, 1, ""},  // "" = the reason for com1
      {"", false, 1, ""},
      {"y", false, 1, ""},  // tried again, then the input ends
      {"n\x1b", false, 1, "Cannot open com2 (/dev/com2): Device or resource busy\n"},
      // com2 is open: ESC is an ordinary key there, the input's end sends "7"
      {"n\x1b", true, 0, ""},
  };
  for (const Case& c : cases) {
    TestProgram u;
    u.link.close();
    // The final line end is cut off because the program prints the reason line by line and adds it
    // again.
    u.port.refusals["/dev/com1"] = com1Error.substr(0, com1Error.size() - 1);
    if (!c.com2Opens)
      u.port.refusals["/dev/com2"] = "Cannot open com2 (/dev/com2): Device or resource busy";
    u.console.type(c.keys);
    EXPECT_EQ(c.status, u.run([&] { startUp(u.ctx); })) << c.keys;
    if (c.status == 1) {
      EXPECT_EQ("", u.port.sent) << c.keys;
      EXPECT_EQ(*c.lastScreen ? c.lastScreen : com1Error, u.console.screen()) << c.keys;
    } else {
      EXPECT_EQ("7\r\n", u.port.sent) << c.keys;
      EXPECT_EQ("", u.console.screen()) << c.keys;
    }
  }
}

/// A clock under which the HP-71 goes on streaming: every sleep of the
/// program lets `piece` arrive, until `streamFor` seconds have passed.
struct StreamingClock : FakeClock {
  explicit StreamingClock(FakeSerialPort& port) : port(port) {}
  void sleepFor(double seconds) override {
    FakeClock::sleepFor(seconds);
    // The clock has already moved on when this is tested, and it counts from 1000.0. With
    // streamFor at 0 the first sleep is therefore past the limit and nothing streams.
    if (monotonic - 1000.0 <= streamFor) port.deliver(piece);
  }
  FakeSerialPort& port;
  double streamFor = 0;
  std::string piece = "5531.208\r\n1204.553\r\nIRON PIN\r\n";
};

/// The program's context with the streaming clock.
struct StreamingProgram {
  StreamingProgram() { link.open(); }
  // The order of these members matters: the clock needs the port, the link needs the port, console
  // and clock, and the context is built from the rest.
  FakeSerialPort port;
  FakeConsole console;
  StringPrinter printer;
  StreamingClock clock{port};
  LinkPort link{port, console, clock, PortDevices{"/dev/com1", "/dev/com2"}};
  ProgramContext ctx{console, link, printer, clock};
};

TEST(StartUpDrainTest, WhatTheHp71StillSendsIsDroppedUntilTheLineIsQuiet) {
  // A receive ended by ESC leaves the HP-71 streaming the rest of its range;
  // those lines must not be taken for the connect reply.
  const char kNotice[] = "The HP-71 is still sending. Waiting until it stops; ESC ends.\n";
  // The notice is due after 1 s without quiet, so 0.5 s of streaming passes without a word and 3 s
  // brings it up.
  struct Case {
    const char* backlog;
    double streamFor;
    bool notice;
  } cases[] = {
      {"", 0, false},
      {"25.9000\r\n", 0, false},
      {"25.9000\r\n5531.2", 0.5, false},
      {"", 3, true},
  };
  for (const Case& c : cases) {
    StreamingProgram p;
    p.port.deliver(c.backlog);
    p.clock.streamFor = c.streamFor;
    double sentAt = 0;
    p.port.peer = [&](const std::string& bytes) {
      if (bytes != "1\r\n") return;
      sentAt = p.clock.monotonic - 1000.0;
      p.port.deliver("JOB12\r\n 250\r\n20\r\nNOTES\r\n");
    };
    p.console.type("y ");
    startUp(p.ctx);
    EXPECT_EQ("1\r\n", p.port.sent) << c.streamFor;
    EXPECT_EQ("JOB12", p.ctx.status.defaultHp71CoordFile) << c.streamFor;
    EXPECT_EQ(250, p.ctx.status.hp71Count) << c.streamFor;
    EXPECT_EQ("NOTES", p.ctx.status.defaultHp71TextFile) << c.streamFor;
    // The command may leave only after 0.2 s of quiet: streaming for 3 s puts it at about 3.2 s.
    // The tiny allowance covers rounding in the summed sleeps, and the upper bound leaves room for
    // the 0.02 s polling steps.
    EXPECT_GE(sentAt, c.streamFor + 0.2 - 1e-9) << c.streamFor;
    EXPECT_LT(sentAt, c.streamFor + 0.3) << c.streamFor;
    EXPECT_EQ(std::string("Run ZEB on HP-71.\n\nTouch any key when ready.\n") +
                  (c.notice ? std::string("\n") + kNotice : ""),
              p.console.screens()[2])
        << c.streamFor;
  }
}

TEST(StartUpDrainTest, TheStillSendingNoticeIsOnTheScreenWhileTheProgramWaits) {
  // The console holds output back until a wait of its own; the drain waits
  // by sleeping, so the notice must be flushed before the first sleep after it.
  const char kNotice[] = "The HP-71 is still sending. Waiting until it stops; ESC ends.\n";
  StreamingProgram p;
  p.clock.streamFor = 3;
  p.console.holdOutput();
  bool shownBeforeTheLineWasQuiet = false;
  p.clock.whileSleeping = [&] {
    // The time limit is the point of the check: a notice that surfaces only in a later wait of the
    // console would come too late to count.
    if (p.clock.monotonic - 1000.0 < 3 && p.console.shown().find(kNotice) != std::string::npos)
      shownBeforeTheLineWasQuiet = true;
  };
  p.port.peer = [&](const std::string& bytes) {
    if (bytes == "1\r\n") p.port.deliver("JOB12\r\n 250\r\n20\r\nNOTES\r\n");
  };
  p.console.type("y ");
  startUp(p.ctx);
  EXPECT_TRUE(shownBeforeTheLineWasQuiet) << p.console.transcript();
}

TEST(StartUpDrainTest, EscEndsAWaitForQuietThatLastsWithoutConnecting) {
  StreamingProgram p;
  // The line never falls quiet within the test, which leaves ESC as the way out.
  p.clock.streamFor = 1e9;
  p.console.type("y ");
  p.console.pressDuringWait("\x1b");
  int status = -1;
  // A status still at -1 afterwards would mean that startUp() returned instead of ending the
  // program.
  try {
    startUp(p.ctx);
  } catch (const ProgramExit& e) {
    status = e.status;
  }
  EXPECT_EQ(0, status);
  EXPECT_EQ("7\r\n", p.port.sent);
  // Keys stay unread during the first second, so the ESC cannot take effect earlier.
  EXPECT_GE(p.clock.monotonic - 1000.0, 1.0);
}

/// An HP-71 that takes `latency` seconds to answer each connect command it
/// understands; the commands in `misread` (counted from 0) arrive behind a
/// stray byte and go unanswered. Time passes in the program's sleeps and in
/// its timed waits for the port.
struct SlowHp71 : FakeClock {
  explicit SlowHp71(FakeSerialPort& port) : port(port) {
    port.peer = [this](const std::string& bytes) {
      if (bytes != "1\r\n") return;
      // The counter goes up for misread commands too, so the numbers in `misread` are positions
      // among all connect commands sent. Equal latency keeps the due times in rising order, which
      // deliverDue() relies on when it looks at the front alone.
      if (!misread.count(commands++)) answers.push_back(monotonic + latency);
    };
  }
  void sleepFor(double seconds) override {
    FakeClock::sleepFor(seconds);
    deliverDue();
  }
  void deliverDue() {
    while (!answers.empty() && answers.front() <= monotonic) {
      port.deliver("JOB12\r\n 250\r\n20\r\nNOTES\r\n");
      answers.erase(answers.begin());
    }
  }
  FakeSerialPort& port;
  double latency = 0.3;
  std::set<int> misread;
  int commands = 0;
  std::vector<double> answers;  ///< when each answer arrives
};

// Turns a timed wait for the port into a jump of the simulated clock, after which due answers are
// delivered. Waits without a port or without a time limit go to the scripted keys of FakeConsole.
struct SlowHp71Console : FakeConsole {
  explicit SlowHp71Console(SlowHp71& hp71) : hp71(hp71) {}
  bool waitForKeyOrPort(SerialPort* p, int timeoutMs) override {
    if (p == nullptr || timeoutMs < 0) return FakeConsole::waitForKeyOrPort(p, timeoutMs);
    hp71.monotonic += timeoutMs / 1000.0;
    hp71.deliverDue();
    // An HP-71 silent for a minute will never answer: the wait ends as the
    // script does.
    if (hp71.answers.empty() && p->available() == 0 && hp71.monotonic > 1060)
      return FakeConsole::waitForKeyOrPort(p, -1);
    // True even if nothing arrived: false would read as the end of the keyboard input.
    return true;
  }
  SlowHp71& hp71;
};

TEST(StartUpResendTest, AConnectCommandLostBehindAStrayByteGoesOutAgainAndASecondAnswerIsDropped) {
  // A resend follows 2 s of silence. With a latency of 2.5 s the first answer comes 2.5 s after
  // the first command and the second at 4.5 s, so the quiet wait after the replies must outlast
  // the 2 s between them.
  struct Case {
    const char* name;
    std::set<int> misread;
    double latency;
    const char* sent;
  } cases[] = {
      {"heard at once", {}, 0.3, "1\r\n"},
      {"a stray byte in front", {0}, 0.3, "1\r\n1\r\n"},
      {"two stray lines", {0, 1}, 0.3, "1\r\n1\r\n1\r\n"},
      {"an HP-71 slower than the resend", {}, 2.5, "1\r\n1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSerialPort port;
    SlowHp71 hp71(port);
    hp71.misread = c.misread;
    hp71.latency = c.latency;
    SlowHp71Console console(hp71);
    StringPrinter printer;
    LinkPort link{port, console, hp71, PortDevices{"/dev/com1", "/dev/com2"}};
    ProgramContext ctx{console, link, printer, hp71};
    ASSERT_TRUE(link.open());
    console.type("y ");
    // Here -1 means that startUp() came back without a ProgramExit.
    ASSERT_EQ(-1, exitStatusOf([&] { startUp(ctx); })) << console.transcript();
    EXPECT_EQ(c.sent, port.sent);
    EXPECT_EQ("JOB12", ctx.status.defaultHp71CoordFile);
    EXPECT_EQ(250, ctx.status.hp71Count);
    EXPECT_EQ("NOTES", ctx.status.defaultHp71TextFile);
    // Nothing of a second answer is left for the menu's first exchange.
    EXPECT_TRUE(hp71.answers.empty());
    EXPECT_EQ(0u, link.discardReceived());
  }
}

TEST_F(StartUpTest, AReplyWithoutFileNamesIsDroppedAndTheOperatorConnectsAgain) {
  // Eight characters are accepted and nine refused, as are a leading digit, a hyphen and an empty
  // name. Refused names are quoted with control bytes made visible, and longer ones are cut after
  // 12 characters: "default = 25.9000" becomes "default = 25...".
  struct Case {
    const char* coordFile;
    const char* textFile;
    bool accepted;
    const char* shown;
  } cases[] = {
      {"JOB12", "NOTES", true, ""},
      {"?", "?", true, ""},
      {"A", "ABCDEFGH", true, ""},
      {"job1", "z9", true, ""},
      {"25.9000", "IRON PIN", false, "\"25.9000\", \"IRON PIN\""},
      {"JOB12", "", false, "\"JOB12\", \"\""},
      {"ABCDEFGHI", "?", false, "\"ABCDEFGHI\", \"?\""},
      {"1ABC", "?", false, "\"1ABC\", \"?\""},
      {"A-B", "?", false, "\"A-B\", \"?\""},
      {"?", "\x1b[>q", false, "\"?\", \"^[[>q\""},
      {"default = 25.9000", "?", false, "\"default = 25...\", \"?\""},
  };
  for (const Case& c : cases) {
    TestProgram u;
    int connects = 0;
    u.port.peer = [&](const std::string& bytes) {
      if (bytes != "1\r\n") return;
      // Only the first connect gets the row's names; later ones get a good reply, so the loop in
      // startUp() can end.
      if (++connects == 1)
        u.port.deliver(std::string(c.coordFile) + "\r\n 12\r\n20\r\n" + c.textFile + "\r\n");
      else
        u.port.deliver("JOB12\r\n 250\r\n20\r\nNOTES\r\n");
    };
    // A refused reply brings the "Touch any key" prompt back, which takes one more space.
    u.console.type(c.accepted ? "y " : "y  ");
    startUp(u.ctx);
    EXPECT_EQ(c.accepted ? 1 : 2, connects) << c.coordFile;
    EXPECT_EQ(c.accepted ? c.coordFile : "JOB12", u.ctx.status.defaultHp71CoordFile);
    EXPECT_EQ(c.accepted ? 12 : 250, u.ctx.status.hp71Count) << c.coordFile;
    EXPECT_EQ(c.accepted ? c.textFile : "NOTES", u.ctx.status.defaultHp71TextFile);
    if (c.accepted) continue;
    // Refusal adds a second prompt and a second "Connecting" screen to the usual four entries. The
    // message stands above the second prompt, at index 4.
    ASSERT_EQ(6u, u.console.screens().size()) << c.coordFile;
    EXPECT_EQ(std::string("\aThe HP-71's answer was not understood (file names ") + c.shown +
                  ").\n\nRun ZEB on HP-71.\n\nTouch any key when ready.\n",
              u.console.screens()[4]);
  }
}

}  // namespace
