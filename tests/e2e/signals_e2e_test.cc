// The built programs in a pseudo-terminal against zebsim, sent the signals
// an operator's system can send: every one that would end the program, a
// closed terminal, a stop and a continue, and a print command that hangs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/system_clock.h"
#include "testing/file_bytes.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

const char kClear[] = "\x1b[H\x1b[2J";

/// The state letter of a process in /proc ('T' when stopped); 0 when gone.
char processState(pid_t pid) {
  std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  size_t at = stat.rfind(") ");
  return at == std::string::npos || at + 2 >= stat.size() ? 0 : stat[at + 2];
}

bool waitForState(pid_t pid, char state, double seconds = 20) {
  double end = monotonicSeconds() + seconds;
  while (processState(pid) != state) {
    if (monotonicSeconds() > end) return false;
    usleep(5000);
  }
  return true;
}

/// The process id a file holds, once it has been written whole.
pid_t waitForPid(const std::string& path, double seconds = 20) {
  double end = monotonicSeconds() + seconds;
  for (;;) {
    std::string text = readFile(path);
    if (text.find('\n') != std::string::npos) return std::stoi(text);
    if (monotonicSeconds() > end) return -1;
    usleep(5000);
  }
}

/// One program against zebsim in a new folder, removed at the end.
class Session {
 public:
  /// `asJob`: run as the foreground job of a job-control shell (job_shell)
  /// instead of as the terminal's session leader.
  Session(const std::string& program, bool asJob, const std::string& printer = "") {
    dir_ = scratch_.path();
    sim_.start({buildDir() + "/zebsim", "--store", std::string(LINK_SOURCE_DIR) + "/src/sim/sample",
                "--read-only", "--link", dir_ + "/com1", "--log", dir_ + "/wire.log"},
               dir_ + "/zebsim.out");
    ok_ = waitForPath(dir_ + "/com1");
    std::vector<std::string> argv = {buildDir() + "/" + program, "--com1", dir_ + "/com1",
                                     "--printer",
                                     printer.empty() ? dir_ + "/printed.txt" : printer};
    if (asJob) argv.insert(argv.begin(), {buildDir() + "/tests/e2e/job_shell", dir_ + "/job.pid"});
    pty.start(argv, dir_);
    pid = asJob ? waitForPid(dir_ + "/job.pid") : pty.pid();
    ok_ = ok_ && pid > 0;
  }

  ~Session() {
    if (pid > 0 && pid != pty.pid()) ::kill(pid, SIGKILL);
    sim_.stop();
  }

  bool ok() const { return ok_; }
  const std::string& dir() const { return dir_; }
  /// What zebsim logged, once the end command "7" has reached it.
  std::string wire() const { return readFileOnceItHolds(dir_ + "/wire.log", "7\r\n"); }
  /// Sends a signal to the program itself (not to the job shell).
  void signal(int sig) { ::kill(pid, sig); }

  /// Port question, Enter, "Run ZEB", a key, the connection, the menu.
  void connect() {
    ASSERT_EQ("", signOn(pty, "\r"));
    ASSERT_TRUE(isRaw()) << "the keyboard is not raw";
  }

  bool isRaw() const { return (pty.settings().c_lflag & (ECHO | ICANON)) == 0; }

  /// Puts the terminal back to its first settings, as a shell does when its
  /// foreground job stops.
  void cookTerminalAsAShellWould() {
    int fd = open(("/proc/" + std::to_string(pid) + "/fd/0").c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios first = pty.initialSettings();
    EXPECT_EQ(0, tcsetattr(fd, TCSANOW, &first));
    close(fd);
  }

  ScratchDir scratch_;  ///< removed last, after zebsim has ended
  PtySession pty;
  pid_t pid = -1;

 private:
  std::string dir_;
  BackgroundProcess sim_;
  bool ok_ = false;
};

struct SignalsE2eTest : testing::TestWithParam<const char*> {};

TEST_P(SignalsE2eTest, EverySignalThatWouldEndTheProgramRunsTheAbortSequence) {
  const int signals[] = {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,   SIGPROF,  SIGVTALRM, SIGXCPU,
                         SIGXFSZ, SIGPWR,  SIGIO,   SIGSTKFLT, SIGRTMIN, SIGRTMAX};
  for (int sig : signals) {
    Session s(GetParam(), false);
    ASSERT_TRUE(s.ok());
    s.connect();
    s.signal(sig);
    EXPECT_EQ(128 + sig, s.pty.wait()) << strsignal(sig);
    EXPECT_EQ("1\r\n7\r\n", s.wire()) << strsignal(sig);
    EXPECT_TRUE(s.pty.terminalAsFound()) << strsignal(sig);
  }
}

TEST_P(SignalsE2eTest, ASignalDuringAJobLeavesTheFileAsARegularEndDoes) {
  Session s(GetParam(), false);
  ASSERT_TRUE(s.ok());
  s.connect();
  // The whole default HP-71 file into a PC file, up to the question that
  // ends the job (where the file is still open).
  auto receive = [&s](const std::string& name) {
    s.pty.send("2");
    ASSERT_TRUE(s.pty.expect("(default = JOB12) > ")) << s.pty.output();
    s.pty.send("\r");
    ASSERT_TRUE(s.pty.expect(" destination file name > ")) << s.pty.output();
    s.pty.send(name + "\r");
    ASSERT_TRUE(s.pty.expect("print a listing of the transferred points? (Y/N)"));
    s.pty.send("n");
    ASSERT_TRUE(s.pty.expect("Enter first point to transfer (default = 1) > "));
    s.pty.send("\r");
    ASSERT_TRUE(s.pty.expect("Enter last point to transfer (default = 12) > "));
    s.pty.send("\r");
    ASSERT_TRUE(s.pty.expect("Do you wish to transfer more? (Y/N)", 60)) << s.pty.output();
  };
  receive("whole.dat");
  s.pty.send("n");
  ASSERT_TRUE(s.pty.expect("<ESC> = EXIT")) << s.pty.output();
  receive("cut.dat");
  s.signal(SIGUSR1);
  EXPECT_EQ(128 + SIGUSR1, s.pty.wait());
  std::string whole = readFile(s.dir() + "/WHOLE.DAT");
  EXPECT_NE("", whole);
  EXPECT_EQ(whole, readFile(s.dir() + "/CUT.DAT"));
  std::string wire = s.wire();
  EXPECT_EQ(wire.size() - 3, wire.rfind("7\r\n")) << wire;
  EXPECT_TRUE(s.pty.terminalAsFound());
}

TEST_P(SignalsE2eTest, AClosedTerminalEndsTheProgramWithStatus129) {
  // As session leader the program gets SIGHUP as well as the hang-up on its
  // terminal, in either order; as a shell's job (a shell that does not pass
  // SIGHUP on) only the hang-up.
  for (bool asJob : {false, true}) {
    Session s(GetParam(), asJob);
    ASSERT_TRUE(s.ok());
    s.connect();
    s.pty.hangUp();
    EXPECT_EQ(128 + SIGHUP, s.pty.wait()) << asJob;
    EXPECT_EQ("1\r\n7\r\n", s.wire()) << asJob;
  }
}

TEST_P(SignalsE2eTest, StoppedAndContinuedTheTerminalIsRawAgainAndTheScreenRedrawn) {
  struct Case {
    int stop;
    bool restoredWhileStopped;  // SIGSTOP cannot be caught
  } cases[] = {{SIGTSTP, true}, {SIGSTOP, false}};
  for (const Case& c : cases) {
    Session s(GetParam(), true);
    ASSERT_TRUE(s.ok());
    s.connect();
    s.pty.send("4");
    const std::string prompt = "Enter HP-71 text file (default = NOTES) > ";
    ASSERT_TRUE(s.pty.expect(prompt)) << s.pty.output();
    s.pty.send("NO");
    ASSERT_TRUE(s.pty.expect("NO"));

    s.signal(c.stop);
    ASSERT_TRUE(waitForState(s.pid, 'T')) << strsignal(c.stop);
    if (c.restoredWhileStopped) {
      EXPECT_TRUE(s.pty.terminalAsFound()) << "the terminal is left raw";
    }
    s.cookTerminalAsAShellWould();
    s.signal(SIGCONT);
    // The screen since it was last cleared, the typed text included.
    EXPECT_TRUE(s.pty.expect(kClear + prompt + "NO")) << s.pty.output();
    EXPECT_TRUE(s.isRaw()) << strsignal(c.stop);

    s.pty.send("TES\r");  // typing goes on where it was
    ASSERT_TRUE(s.pty.expect("Enter destination file name > ")) << s.pty.output();
    s.signal(SIGTERM);
    EXPECT_EQ(128 + SIGTERM, s.pty.wait());
    std::string wire = s.wire();
    EXPECT_NE(std::string::npos, wire.find("NOTES")) << wire;
    EXPECT_EQ(wire.size() - 3, wire.rfind("7\r\n")) << wire;
    EXPECT_TRUE(s.pty.terminalAsFound());
  }
}

TEST_P(SignalsE2eTest, EscOrAStopSignalEndsTheWaitForAHungPrintCommand) {
  struct Case {
    const char* action;  // "ESC" or a signal
    int signal;
  } cases[] = {{"ESC", 0}, {"SIGTERM", SIGTERM}};
  for (const Case& c : cases) {
    Session s(GetParam(), false, "|echo $$ > print.pid; exec sleep 60");
    ASSERT_TRUE(s.ok());
    s.connect();
    s.pty.send("4");
    ASSERT_TRUE(s.pty.expect("Enter HP-71 text file (default = NOTES) > ")) << s.pty.output();
    s.pty.send("\r");
    ASSERT_TRUE(s.pty.expect("Enter destination file name > ")) << s.pty.output();
    s.pty.send("notes.txt\r");
    ASSERT_TRUE(s.pty.expect("Do you wish to print this file? (Y/N)")) << s.pty.output();
    s.pty.send("y");
    // The whole file has come when the print command runs.
    pid_t printing = waitForPid(s.dir() + "/print.pid");
    ASSERT_GT(printing, 0) << s.pty.output();
    // The screen says what the program waits for, and how to end the wait.
    EXPECT_TRUE(
        s.pty.expect("Waiting for the printer: \"echo $$ > print.pid; exec sleep 60\" "
                     "has not finished. ESC ends the wait.\r\n"))
        << s.pty.output();

    if (c.signal == 0) {
      s.pty.send("\x1b");
      EXPECT_TRUE(s.pty.expect("The document is kept in PRINT001.TXT.")) << s.pty.output();
      EXPECT_TRUE(s.pty.expect("The print command goes on: the document may still come out."))
          << s.pty.output();
      EXPECT_TRUE(s.pty.expect("Press any key to continue.")) << s.pty.output();
      s.pty.send(" ");
      ASSERT_TRUE(s.pty.expect("<ESC> = EXIT")) << s.pty.output();
      s.pty.send("\x1b");
      EXPECT_EQ(0, s.pty.wait()) << c.action;
    } else {
      s.signal(c.signal);
      EXPECT_EQ(128 + c.signal, s.pty.wait()) << c.action;  // not after the 30 s wait
      // Below the cleared screen, once the terminal is back, as ESC's
      // notice screen says it.
      std::string last = s.pty.output().substr(s.pty.output().rfind(kClear));
      EXPECT_NE(std::string::npos, last.find("The document is kept in PRINT001.TXT.\r\n"))
          << s.pty.output();
      EXPECT_NE(std::string::npos,
                last.find("The print command goes on: the document may still come out."))
          << s.pty.output();
    }
    std::string received = readFile(s.dir() + "/NOTES.TXT");
    EXPECT_NE("", received) << c.action;
    EXPECT_EQ(received + "\f", readFile(s.dir() + "/PRINT001.TXT")) << c.action;
    std::string wire = s.wire();
    EXPECT_EQ(wire.size() - 3, wire.rfind("7\r\n")) << wire;
    EXPECT_TRUE(s.pty.terminalAsFound()) << c.action;
    ::kill(printing, SIGKILL);
  }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, SignalsE2eTest, testing::Values("linkfix", "linkcsv"));

}  // namespace
