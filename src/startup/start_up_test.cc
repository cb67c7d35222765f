#include "startup/start_up.h"

#include <gtest/gtest.h>

#include "testing/test_program.h"

namespace {

/// An HP-71 that answers the connect command with four lines.
struct StartUpTest : testing::Test {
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
  t.console.type("\r ");
  startUp(t.ctx);
  EXPECT_EQ("1\r\n", t.port.sent);
  EXPECT_EQ("JOB12", t.ctx.status.defaultHp71CoordFile);
  EXPECT_EQ(250, t.ctx.status.hp71Count);
  EXPECT_EQ(20, t.ctx.status.hp71DescWidth);
  EXPECT_EQ("NOTES", t.ctx.status.defaultHp71TextFile);
  ASSERT_EQ(4u, t.console.screens().size());
  EXPECT_EQ(kPortScreen, t.console.screens()[1]);
  EXPECT_EQ("Run ZEB on HP-71.\n\nTouch any key when ready.\n", t.console.screens()[2]);
  EXPECT_EQ("Connecting with HP-71.\n\nStand by.\n", t.console.screens()[3]);
}

TEST_F(StartUpTest, RepliesAreReadAsRoundedNumbers) {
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
  t.console.typeKey(std::string("\0A", 2));
  t.console.type("\x1bY\x1b");  // ESC is an ordinary key here
  startUp(t.ctx);
  EXPECT_EQ("com1", t.link.portName());
  EXPECT_EQ("/dev/com1", t.port.device);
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
  u.link.close();
  u.port.refusals["/dev/com1"] =
      "Cannot open com1 (/dev/com1): No such file or directory\n"
      "See linkfix --list-ports.";
  u.port.peer = [&](const std::string&) { u.port.deliver("?\r\n0\r\n0\r\n?\r\n"); };
  u.console.type("yNy ");
  startUp(u.ctx);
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
  t.console.pressDuringWait("\x1b");
  EXPECT_EQ(0, t.run([&] { startUp(t.ctx); }));
  EXPECT_EQ("1\r\n7\r\n", t.port.sent);
  EXPECT_EQ("", t.console.screen());
}

}  // namespace
