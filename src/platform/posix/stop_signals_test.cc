#include "platform/posix/stop_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "testing/test_pty.h"

namespace {

struct StopSignalsTest : testing::Test {
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(installStopSignals(&err)) << err;
  }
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
  // Every signal that would end the program without a handler.
  std::vector<int> signals = {SIGINT,  SIGTERM,   SIGHUP,   SIGQUIT,      SIGUSR1, SIGUSR2,
                              SIGALRM, SIGPROF,   SIGXCPU,  SIGXFSZ,      SIGPWR,  SIGVTALRM,
                              SIGIO,   SIGSTKFLT, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX};
  for (int sig : signals) {
    EXPECT_EQ(0, pendingStopSignal());
    EXPECT_FALSE(readable(stopSignalFd()));
    raise(sig);
    EXPECT_EQ(sig, pendingStopSignal());
    EXPECT_TRUE(readable(stopSignalFd()));
    clearStopSignal();
  }
  EXPECT_TRUE(installStopSignals(nullptr));  // a second install changes nothing
}

TEST_F(StopSignalsTest, APrinterCommandThatDiesDoesNotEndTheProgram) {
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  close(fds[0]);
  EXPECT_EQ(-1, write(fds[1], "x", 1));
  EXPECT_EQ(EPIPE, errno);
  close(fds[1]);
}

TEST_F(StopSignalsTest, ASecondStopSignalEndsAHungAbortSequenceWithTheTerminalRestored) {
  // The second signal comes at once, or once the abort sequence has had its
  // time; either way a sequence that hangs ends with the terminal restored,
  // the first only when the time has run out.
  for (bool late : {false, true}) {
    SCOPED_TRACE(late ? "late" : "at once");
    TestPty pty;
    ASSERT_TRUE(pty.ok());
    termios saved;
    ASSERT_EQ(0, tcgetattr(pty.slave, &saved));
    int said[2];
    ASSERT_EQ(0, pipe(said));
    int status = inChild([&] {
      registerTerminalRestore(pty.slave, saved);
      termios raw = saved;
      cfmakeraw(&raw);
      tcsetattr(pty.slave, TCSANOW, &raw);
      raise(SIGTERM);  // the abort sequence would run now, but hangs
      if (late) {
        timespec grace = {static_cast<time_t>(kStopGraceSeconds) + 1, 0};
        while (nanosleep(&grace, &grace) != 0) {
        }
      }
      raise(SIGINT);
      // Reached only while the abort sequence still has time.
      if (write(said[1], "r", 1) != 1) _exit(98);
      for (;;) pause();
    });
    close(said[1]);
    char byte = 0;
    EXPECT_EQ(late ? 0 : 1, read(said[0], &byte, 1)) << "the time the sequence has is wrong";
    close(said[0]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(128 + SIGINT, WEXITSTATUS(status));
    termios after;
    ASSERT_EQ(0, tcgetattr(pty.slave, &after));
    EXPECT_EQ(saved.c_lflag, after.c_lflag);
    EXPECT_EQ(saved.c_iflag, after.c_iflag);
    EXPECT_EQ(saved.c_oflag, after.c_oflag);
  }
}

TEST_F(StopSignalsTest, TwoStopSignalsTogetherLetTheAbortSequenceFinish) {
  int status = inChild([&] {
    raise(SIGTERM);
    raise(SIGINT);                                  // a millisecond later, say
    _exit(pendingStopSignal() == SIGTERM ? 7 : 8);  // the abort sequence has run
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(7, WEXITSTATUS(status));
}

TEST_F(StopSignalsTest, SignalsTheSystemRepeatsNeverEndTheProgramAtOnce) {
  struct Case {
    int first, second;
  } cases[] = {{SIGHUP, SIGHUP}, {SIGTERM, SIGHUP}, {SIGXFSZ, SIGXFSZ}, {SIGXCPU, SIGXCPU}};
  for (const Case& c : cases) {
    int status = inChild([&] {
      raise(c.first);
      raise(c.second);
      _exit(pendingStopSignal() == c.first ? 7 : 8);  // the abort sequence has run
    });
    ASSERT_TRUE(WIFEXITED(status)) << c.second;
    EXPECT_EQ(7, WEXITSTATUS(status)) << c.second;
  }
}

TEST_F(StopSignalsTest, SigtstpRestoresTheTerminalStopsAndIsToldWhenContinued) {
  TestPty pty;
  ASSERT_TRUE(pty.ok());
  termios saved;
  ASSERT_EQ(0, tcgetattr(pty.slave, &saved));
  int ready[2];
  ASSERT_EQ(0, pipe(ready));
  pid_t pid = fork();
  if (pid == 0) {
    // A process group of its own, which a shell would continue: the system
    // discards a SIGTSTP to an orphaned one.
    setpgid(0, 0);
    registerTerminalRestore(pty.slave, saved);
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(pty.slave, TCSANOW, &raw);
    if (write(ready[1], "r", 1) != 1) _exit(98);
    pollfd p = {stopSignalFd(), POLLIN, 0};
    while (!takeContinued()) poll(&p, 1, -1);
    _exit(pendingStopSignal() == 0 && !readable(stopSignalFd()) ? 0 : 97);
  }
  char byte;
  ASSERT_EQ(1, read(ready[0], &byte, 1));
  kill(pid, SIGTSTP);
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, WUNTRACED));
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_EQ(SIGTSTP, WSTOPSIG(status));
  termios during;
  ASSERT_EQ(0, tcgetattr(pty.slave, &during));
  EXPECT_EQ(saved.c_lflag, during.c_lflag);
  EXPECT_EQ(saved.c_iflag, during.c_iflag);
  kill(pid, SIGCONT);
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  close(ready[0]);
  close(ready[1]);
}

TEST_F(StopSignalsTest, AContinueIsToldOnceAndKeepsAPendingStopAwake) {
  EXPECT_FALSE(takeContinued());
  raise(SIGCONT);
  EXPECT_TRUE(readable(stopSignalFd()));
  EXPECT_TRUE(takeContinued());
  EXPECT_FALSE(readable(stopSignalFd()));
  EXPECT_FALSE(takeContinued());

  raise(SIGCONT);
  raise(SIGTERM);
  EXPECT_TRUE(takeContinued());
  EXPECT_TRUE(readable(stopSignalFd()));  // the stop still wakes every wait
  EXPECT_EQ(SIGTERM, pendingStopSignal());
}

TEST_F(StopSignalsTest, SentCrashSignalsRestoreTheTerminalAndStillEndTheProgram) {
  TestPty pty;
  ASSERT_TRUE(pty.ok());
  termios saved;
  ASSERT_EQ(0, tcgetattr(pty.slave, &saved));
  for (int sig : {SIGABRT, SIGTRAP, SIGSYS}) {
    int status = inChild([&] {
      registerTerminalRestore(pty.slave, saved);
      termios raw = saved;
      cfmakeraw(&raw);
      tcsetattr(pty.slave, TCSANOW, &raw);
      raise(sig);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << sig;
    EXPECT_EQ(sig, WTERMSIG(status));
    termios after;
    ASSERT_EQ(0, tcgetattr(pty.slave, &after));
    EXPECT_EQ(saved.c_lflag, after.c_lflag) << sig;
  }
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
