// The Windows serial port (platform/machine_serial_port.h,
// win32/win32_serial_port.cc) seen from the far end of the cable: the cross-built probe runs under
// wine with COM1 mapped to a pseudo-terminal whose master this test holds, so the test sees the
// line settings the port sets and puts back, every byte both ways, and what
// the port makes of a far end that goes away. The Windows build runs it
// (src/testing/CMakeLists.txt), giving the probe, scripts/wine-run and a wine
// prefix of the test's own in LINK_SERIAL_PROBE, LINK_WINE_RUN and
// LINK_WINE_PREFIX; without them it is skipped.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/scratch_dir.h"
#include "testing/test_pty.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

/// The probe under wine, its reports read from a pipe.
class Probe {
 public:
  Probe(const std::string& arg1, const std::string& arg2 = "") {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string wineRun = env("LINK_WINE_RUN"), prefix = env("LINK_WINE_PREFIX"),
                probe = env("LINK_SERIAL_PROBE");
    std::vector<char*> argv = {wineRun.data(), const_cast<char*>("--prefix"), prefix.data(),
                               probe.data(), const_cast<char*>(arg1.c_str())};
    if (!arg2.empty()) argv.push_back(const_cast<char*>(arg2.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, wineRun.c_str(), &actions, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    out_ = pipeFds[0];
  }
  ~Probe() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  /// The next report (its lines before the line "."), "" when none comes
  /// within `seconds` (a guard against hanging, not a speed goal).
  std::string report(double seconds = 60) {
    const double end = monotonicSeconds() + seconds;
    size_t at;
    // msvcrt writes text-mode line ends: CR LF.
    while ((at = plain().find("\n.\n")) == std::string::npos &&
           receiveMoreFrom(out_, &buffer_, end)) {
    }
    if (at == std::string::npos) return "";
    std::string text = buffer_.substr(0, at);
    buffer_.erase(0, at + 3);
    return text;
  }
  /// The probe's exit status; -1 when it did not end normally.
  int wait() {
    int status = 0;
    pid_t done = waitpid(pid_, &status, 0);
    pid_ = -1;
    return done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  /// The buffer without CRs.
  const std::string& plain() {
    std::string kept;
    for (char c : buffer_)
      if (c != '\r') kept += c;
    buffer_.swap(kept);
    return buffer_;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

class Win32SerialTest : public testing::Test {
 protected:
  void SetUp() override {
    if (env("LINK_SERIAL_PROBE").empty() || env("LINK_WINE_RUN").empty() ||
        env("LINK_WINE_PREFIX").empty())
      GTEST_SKIP() << "run by the Windows build's tests (build-win), which give the probe and wine";
    ports_ = fs::path(env("LINK_WINE_PREFIX")).parent_path() / "wine-ports";
    fs::create_directories(ports_);
  }
  /// Points the port COMn of the wine prefix at `target`.
  void mapPort(int n, const std::string& target) {
    fs::path link = ports_ / ("com" + std::to_string(n));
    std::error_code ignored;
    fs::remove(link, ignored);
    fs::create_symlink(target, link);
  }
  fs::path ports_;
};

TEST_F(Win32SerialTest, SettingsEveryByteBothWaysAndTheDevicesSettingsPutBack) {
  TestPty pty;
  ASSERT_TRUE(pty.ok());
  // The device's own settings before the program: 9600 bit/s, 2 stop bits
  // (a pseudo-terminal keeps 8 data bits and no parity whatever it is told).
  termios before;
  ASSERT_EQ(0, tcgetattr(pty.master, &before));
  cfsetispeed(&before, B9600);
  cfsetospeed(&before, B9600);
  before.c_cflag |= CSTOPB;
  ASSERT_EQ(0, tcsetattr(pty.master, TCSANOW, &before));
  pty.closeSlave();
  mapPort(1, pty.slavePath);

  Probe probe("COM1");
  ASSERT_EQ("open", probe.report());
  termios line;
  ASSERT_EQ(0, tcgetattr(pty.master, &line));
  EXPECT_EQ(B2400, cfgetospeed(&line));
  EXPECT_EQ(B2400, cfgetispeed(&line));
  EXPECT_EQ(static_cast<tcflag_t>(CS8), line.c_cflag & CSIZE);
  EXPECT_EQ(0u, line.c_cflag & (PARENB | CSTOPB | CRTSCTS));
  EXPECT_EQ(0u, line.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP));
  EXPECT_EQ(0u, line.c_oflag & OPOST);
  EXPECT_EQ(0u, line.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));

  std::string every;
  for (int round = 0; round < 4; ++round)
    for (int c = 0; c < 256; ++c) every += static_cast<char>(c);
  pty.send(every);
  EXPECT_EQ(every, pty.receiveAtLeast(every.size()));
  pty.send("QUIT\r\n");
  EXPECT_EQ("QUIT\r\n", pty.receiveAtLeast(6));
  EXPECT_EQ("closed after 1030 bytes", probe.report());
  EXPECT_EQ(0, probe.wait());

  termios after;
  ASSERT_EQ(0, tcgetattr(pty.master, &after));
  EXPECT_EQ(B9600, cfgetospeed(&after));
  EXPECT_EQ(B9600, cfgetispeed(&after));
  EXPECT_EQ(static_cast<tcflag_t>(CSTOPB), after.c_cflag & CSTOPB);
}

TEST_F(Win32SerialTest, AFarEndThatGoesAwayIsTakenForAVanishedDevice) {
  TestPty pty;
  ASSERT_TRUE(pty.ok());
  pty.closeSlave();
  mapPort(1, pty.slavePath);
  Probe probe("COM1");
  ASSERT_EQ("open", probe.report());
  pty.send("71");
  EXPECT_EQ("71", pty.receiveAtLeast(2));
  pty.closeMaster();
  std::string said = probe.report();
  EXPECT_EQ(0u, said.find("vanished: the device reports an error (")) << said;
  EXPECT_EQ("closed after 2 bytes", probe.report());
  EXPECT_EQ(0, probe.wait());
}

TEST_F(Win32SerialTest, PortsThatCannotBeOpenedAreExplained) {
  ScratchDir scratch;
  scratch.write("notes.txt", "not a port");
  struct Case {
    const char* port;
    std::string target;  ///< what COM2 leads to; "" leaves it
    const char* firstLine;
  } cases[] = {
      {"COM7", "", "error: Cannot open COM7: there is no such port on this PC."},
      {"COM2", scratch.path() + "/notes.txt", "error: Cannot open COM2: it is not a serial port."},
  };
  for (const Case& c : cases) {
    if (!c.target.empty()) mapPort(2, c.target);
    Probe probe("--open", c.port);
    std::string said = probe.report();
    EXPECT_EQ(c.firstLine, said.substr(0, said.find('\n'))) << c.target << ": " << said;
    EXPECT_EQ(1, probe.wait());
  }
}

}  // namespace
