#include "testing/pty_session.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "testing/scratch_dir.h"

namespace {

/// Waits until the process has ended, leaving it to be reaped; false after
/// 20 s.
bool waitUntilEnded(pid_t pid) {
  for (int i = 0; i < 2000; ++i) {
    siginfo_t info = {};
    if (waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
    if (info.si_pid == pid) return true;
    poll(nullptr, 0, 10);
  }
  return false;
}

TEST(PtySessionTest, WaitKeepsEverythingTheProgramWroteBeforeItEnded) {
  // Two reads' worth, all of it still unread when the program has ended
  // (less than a terminal holds, so that it ends without anyone reading).
  ScratchDir scratch;
  PtySession program;
  program.start({"/usr/bin/head", "-c", "8000", "/dev/zero"}, scratch.path());
  ASSERT_TRUE(waitUntilEnded(program.pid()));
  EXPECT_EQ(0, program.wait());
  EXPECT_EQ(std::string(8000, '\0'), program.output());
}

TEST(PtySessionTest, TypingAtAProgramThatNeverReadsGivesUp) {
  // Its terminal takes a few kilobytes, then no more.
  ScratchDir scratch;
  PtySession program;
  program.start({"/bin/sleep", "60"}, scratch.path());
  program.send(std::string(1 << 20, 'x'), 0.5);
  program.kill(SIGKILL);
  EXPECT_EQ(128 + SIGKILL, program.wait());
}

TEST(PtySessionTest, TypingAtAClosedTerminalGivesUp) {
  ScratchDir scratch;
  PtySession program;
  program.start({"/bin/sleep", "60"}, scratch.path());
  program.hangUp();
  program.send("lost");
  EXPECT_EQ(128 + SIGHUP, program.wait());
}

}  // namespace
