#include "platform/stop_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "testing/test_pty.h"

namespace {

struct StopSignalsTest : testing::Test {
  void SetUp() override { ASSERT_EQ("", installStopSignals()); }
  void TearDown() override { clearStopSignal(); }
};

bool readable(int fd) {
  pollfd p = {fd, POLLIN, 0};
  return poll(&p, 1, 0) == 1;
}

/// Runs `child` in a child process, its reports to standard error dropped;
/// returns its wait status.
template <typename F>
int inChild(F child) {
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    child();
    _exit(99);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST_F(StopSignalsTest, AStopSignalIsNotedAndWakesThePoll) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    EXPECT_EQ(0, pendingStopSignal());
    EXPECT_FALSE(readable(stopSignalFd()));
    raise(sig);
    EXPECT_EQ(sig, pendingStopSignal());
    EXPECT_TRUE(readable(stopSignalFd()));
    clearStopSignal();
  }
  EXPECT_EQ("", installStopSignals());  // a second install changes nothing
}

TEST_F(StopSignalsTest, APrinterCommandThatDiesDoesNotEndTheProgram) {
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  close(fds[0]);
  EXPECT_EQ(-1, write(fds[1], "x", 1));
  EXPECT_EQ(EPIPE, errno);
  close(fds[1]);
}

TEST_F(StopSignalsTest, ASecondStopSignalEndsAtOnceWithTheTerminalRestored) {
  TestPty pty;
  ASSERT_TRUE(pty.ok());
  termios saved;
  ASSERT_EQ(0, tcgetattr(pty.slave, &saved));
  int status = inChild([&] {
    registerTerminalRestore(pty.slave, saved);
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(pty.slave, TCSANOW, &raw);
    raise(SIGTERM);  // the abort sequence would run now, but hangs
    raise(SIGINT);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(128 + SIGINT, WEXITSTATUS(status));
  termios after;
  ASSERT_EQ(0, tcgetattr(pty.slave, &after));
  EXPECT_EQ(saved.c_lflag, after.c_lflag);
  EXPECT_EQ(saved.c_iflag, after.c_iflag);
  EXPECT_EQ(saved.c_oflag, after.c_oflag);
}

TEST_F(StopSignalsTest, ACrashRestoresTheTerminalAndStillCrashes) {
  TestPty pty;
  ASSERT_TRUE(pty.ok());
  termios saved;
  ASSERT_EQ(0, tcgetattr(pty.slave, &saved));
  termios after;
  for (bool fault : {false, true}) {
    int status = inChild([&] {
      registerTerminalRestore(pty.slave, saved);
      termios raw = saved;
      cfmakeraw(&raw);
      tcsetattr(pty.slave, TCSANOW, &raw);
      if (!fault) abort();
      // A real fault, which reaches the earlier handler (a sanitizer's report
      // in the test build) after the terminal has been restored.
      volatile char* page = static_cast<volatile char*>(
          mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
      *page = 1;
    });
    if (!fault) {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(SIGABRT, WTERMSIG(status));
    } else {
      EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 99);
      EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_EQ(0, tcgetattr(pty.slave, &after));
    EXPECT_EQ(saved.c_lflag, after.c_lflag) << fault;
    EXPECT_EQ(saved.c_iflag, after.c_iflag) << fault;
  }

  // Once the terminal has been restored regularly, a crash leaves it alone.
  int status = inChild([&] {
    // Once the terminal has been restored regularly, a crash leaves it alone.
    registerTerminalRestore(pty.slave, saved);
    unregisterTerminalRestore();
    termios raw = saved;
    raw.c_lflag &= ~ECHO;
    tcsetattr(pty.slave, TCSANOW, &raw);
    abort();
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(0, tcgetattr(pty.slave, &after));
  EXPECT_FALSE(after.c_lflag & ECHO);
}

}  // namespace
