// The built programs killed (SIGKILL) or stopped (a stop signal, ESC) while
// the HP-71 streams points at full pseudo-terminal speed: what the PC file
// names afterwards, and how much of the stream before the end it lacks. The
// test plays the HP-71 itself, so that it knows where in the stream every
// point lies and how far the stream had got when the end came.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/positional_file.h"
#include "platform/machine_serial_port.h"
#include "platform/system_clock.h"
#include "testing/file_bytes.h"
#include "testing/hp71_line.h"
#include "testing/program_under_test.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

/// The most of the stream before a kill that the file may lack, in seconds
/// of the stream, beyond what the port holds read but not yet taken (at
/// most kReadAhead, and what the pseudo-terminal itself holds): the program
/// saves twice a second, and nothing else reads ahead (the trace included).
const double kMostLostSeconds = 1.0;
const size_t kHeldByThePort = MachineSerialPort::kReadAhead + 64 * 1024;

/// The HP-71's stream of points 1..count (width 16), and where each point
/// begins in it.
struct PointStream {
  explicit PointStream(int count) : startOf(count + 2) {
    for (int n = 1; n <= count; ++n) {
      startOf[n] = bytes.size();
      bytes += std::to_string(n) + "\r\n5000.1234\r\n3000.5000\r\n101.250\r\nIRON PIN\r\n";
    }
    startOf[count + 1] = bytes.size();
    bytes += "?\r\n";
  }
  std::string bytes;
  std::vector<size_t> startOf;  ///< [n]: the offset of point n's first line
};

/// Writes a stream to the line as fast as the line takes it, from a thread
/// of its own, until it is all written or stop() is called.
class StreamWriter {
 public:
  StreamWriter(int fd, const std::string& bytes) : fd_(fd), bytes_(bytes) {
    thread_ = std::thread([this] { run(); });
  }
  ~StreamWriter() { stop(); }
  void stop() {
    stopped_ = true;
    if (thread_.joinable()) thread_.join();
  }
  /// How many bytes the line has taken so far.
  size_t written() const { return written_; }
  /// When the first byte went out.
  double started() const { return started_; }

 private:
  void run() {
    started_ = monotonicSeconds();
    size_t done = 0;
    while (!stopped_ && done < bytes_.size()) {
      pollfd p = {fd_, POLLOUT, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      ssize_t n = write(fd_, bytes_.data() + done, std::min<size_t>(4096, bytes_.size() - done));
      if (n > 0) {
        done += static_cast<size_t>(n);
        written_ = done;
      } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        return;
      }
    }
  }

  int fd_;
  const std::string& bytes_;
  std::atomic<bool> stopped_{false};
  std::atomic<size_t> written_{0};
  std::atomic<double> started_{0};
  std::thread thread_;
};

/// The last point the PC file names: the header's last point in linkfix,
/// the number of the last whole line in linkcsv; 0 for none.
int lastPointNamed(const std::string& file, bool fixed) {
  if (fixed) {
    std::string last = file.size() >= 11 ? file.substr(5, 6) : "";
    return last.find_first_not_of(' ') == std::string::npos ? 0 : std::stoi(last);
  }
  size_t end = file.rfind("\r\n");
  if (end == std::string::npos) return 0;
  size_t start = file.rfind("\r\n", end - 1);
  start = start == std::string::npos ? 0 : start + 2;
  return std::stoi(file.substr(start, end - start));
}

/// Takes the program from its start to the stream of points 1..count into
/// kill.dat, with the screen on `pty` and the HP-71's end of the cable on
/// `line`.
void startReceive(PtySession& pty, Hp71Line& line, const ProgramUnderTest& program, int count) {
  ASSERT_TRUE(pty.expect("Okay? (Y/N)")) << pty.output();
  pty.send("y");
  ASSERT_TRUE(pty.expect("Touch any key when ready.")) << pty.output();
  pty.send(" ");
  ASSERT_EQ("1\r\n", line.receiveUntil("1\r\n"));
  line.send("BIG\r\n " + std::to_string(count) + "\r\n 16\r\nNOTES\r\n");
  ASSERT_TRUE(pty.expect("<ESC> = EXIT")) << pty.output();
  pty.send("2");
  ASSERT_TRUE(pty.expect("(default = BIG) > ")) << pty.output();
  pty.send("\r");
  ASSERT_TRUE(pty.expect(program.destinationPrompt)) << pty.output();
  pty.send("kill.dat\r");
  ASSERT_TRUE(pty.expect("print a listing of the transferred points? (Y/N)"));
  pty.send("n");
  ASSERT_TRUE(pty.expect("Enter first point to transfer (default = 1) > "));
  pty.send("\r");
  ASSERT_TRUE(pty.expect("(default = " + std::to_string(count) + ") > "));
  pty.send("\r");
  ASSERT_EQ("6\r\n", line.receiveUntil("6\r\n"));
  line.send("FIRST POINT?\r\n");
  ASSERT_EQ(" 1\r\n", line.receiveUntil(" 1\r\n"));
  line.send("LAST POINT?\r\n");
  const std::string last = " " + std::to_string(count) + "\r\n";
  ASSERT_EQ(last, line.receiveUntil(last));
}

/// How far into the stream the program read from the line before it ended:
/// what the line still holds is the rest of the stream from there, and its
/// first characters tell where that is (every point's number is its own).
/// npos when the line holds too little to tell.
size_t readUpTo(Hp71Line& line, const std::string& stream) {
  std::string rest;
  const double giveUp = monotonicSeconds() + 20;  // a guard against hanging
  while (rest.size() < 256 && monotonicSeconds() < giveUp) {
    pollfd p = {line.slave, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[256];
    ssize_t n = read(line.slave, buf, sizeof buf - rest.size());
    if (n > 0) rest.append(buf, static_cast<size_t>(n));
  }
  return rest.size() < 256 ? std::string::npos : stream.find(rest);
}

struct KillE2eTest : testing::TestWithParam<ProgramUnderTest> {};

TEST_P(KillE2eTest, AKillAtFullSpeedLosesAtMostTheLastSecondAndTheHeaderNamesWhatIsOnDisk) {
  const ProgramUnderTest& program = GetParam();
  const int kPoints = 400000;
  const PointStream stream(kPoints);
  // Early (well within the first second, where the header once named
  // nothing however many records were on disk), and further on.
  const int killAt[] = {500, 20000, 60000, 150000};
  double worst = 0;
  for (bool traced : {false, true}) {
    for (int at : killAt) {
      SCOPED_TRACE(std::string(traced ? "with" : "without") + " the trace, kill at point " +
                   std::to_string(at));
      ScratchDir scratch;
      const std::string dir = scratch.path();
      Hp71Line line;
      ASSERT_TRUE(line.ok());
      std::vector<std::string> argv = {buildDir() + "/" + program.name, "--com1", line.slavePath,
                                       "--printer", dir + "/printed.txt"};
      if (traced) argv.insert(argv.end(), {"--trace", dir + "/trace.log"});
      PtySession pty;
      pty.start(argv, dir);
      ASSERT_NO_FATAL_FAILURE(startReceive(pty, line, program, kPoints));
      fcntl(line.master, F_SETFL, fcntl(line.master, F_GETFL) | O_NONBLOCK);
      StreamWriter writer(line.master, stream.bytes);
      // The kill comes once the line has taken point `at`; the screen may
      // lag behind or drop lines, the line never does.
      const double giveUp = monotonicSeconds() + 60;  // a guard against hanging
      while (writer.written() < stream.startOf[at] && monotonicSeconds() < giveUp) usleep(1000);
      size_t sent = writer.written();
      ASSERT_GE(sent, stream.startOf[at]) << "the stream stalled";
      double killed = monotonicSeconds();
      pty.kill(SIGKILL);
      ASSERT_EQ(128 + SIGKILL, pty.wait());
      writer.stop();

      std::string file = readFile(dir + "/KILL.DAT");
      int named = lastPointNamed(file, program.fixed);
      if (program.fixed) {
        // Records on disk are named from the first save on, which comes
        // with the first point; the header names only records wholly there.
        size_t records = file.size() > 132 ? (file.size() - 132) / 66 : 0;
        if (records > 0) {
          EXPECT_GE(named, 1) << records << " records on disk, none named";
        }
        EXPECT_GE(records, static_cast<size_t>(named));
        // Records that reach the disk are named with the same write: a kill
        // between the two finds at most one write's records unnamed.
        EXPECT_LE(records, static_cast<size_t>(named) + PositionalFile::kBufferSize / 66 + 1)
            << records << " records on disk, " << named << " named";
      }
      ASSERT_LT(static_cast<size_t>(named), stream.startOf.size() - 1);
      size_t lost = sent > stream.startOf[named + 1] ? sent - stream.startOf[named + 1] : 0;
      // Seconds of stream at the pace it had.
      double rate = sent / std::max(killed - writer.started(), 1e-3);
      double lostSeconds = lost / rate;
      double beyondPort = lost > kHeldByThePort ? (lost - kHeldByThePort) / rate : 0;
      worst = std::max(worst, lostSeconds);
      std::printf(
          "%s %s the trace, killed at point %d: %d points named, %.3f s of stream lost "
          "(%.3f s beyond what the port held)\n",
          program.name, traced ? "with" : "without", at, named, lostSeconds, beyondPort);
      EXPECT_LE(beyondPort, kMostLostSeconds) << named << " points named";
    }
  }
  std::printf("%s: worst case %.3f s of stream lost by a kill at full speed\n", program.name,
              worst);
}

TEST_P(KillE2eTest, AStopAtFullSpeedStoresEveryPointReadUnderATrueHeader) {
  const ProgramUnderTest& program = GetParam();
  const int kPoints = 400000;
  const PointStream stream(kPoints);
  struct Stop {
    const char* name;
    int signal;  ///< 0: ESC at the keyboard
    int status;
  } stops[] = {
      {"SIGTERM", SIGTERM, 128 + SIGTERM},
      {"SIGINT", SIGINT, 128 + SIGINT},
      {"SIGHUP", SIGHUP, 128 + SIGHUP},
      {"ESC", 0, 0},
  };
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.name);
    ScratchDir scratch;
    const std::string dir = scratch.path();
    Hp71Line line;
    ASSERT_TRUE(line.ok());
    PtySession pty;
    pty.start({buildDir() + "/" + program.name, "--com1", line.slavePath, "--printer",
               dir + "/printed.txt"},
              dir);
    ASSERT_NO_FATAL_FAILURE(startReceive(pty, line, program, kPoints));
    fcntl(line.master, F_SETFL, fcntl(line.master, F_GETFL) | O_NONBLOCK);
    StreamWriter writer(line.master, stream.bytes);
    const double giveUp = monotonicSeconds() + 60;  // a guard against hanging
    while (writer.written() < stream.startOf[30000] && monotonicSeconds() < giveUp) usleep(1000);
    ASSERT_GE(writer.written(), stream.startOf[30000]) << "the stream stalled";
    // The stream goes on while the program stops.
    if (stop.signal != 0)
      pty.kill(stop.signal);
    else
      pty.send("\x1b");
    ASSERT_EQ(stop.status, pty.wait());
    writer.stop();
    // The whole points among what the program had read; the stream went on
    // until the program had gone, so the line holds the rest of it.
    size_t read = readUpTo(line, stream.bytes);
    ASSERT_NE(std::string::npos, read) << "the line holds too little of the stream";
    int whole = 0;
    while (whole < kPoints && stream.startOf[whole + 2] <= read) ++whole;
    ASSERT_GT(whole, 0);

    std::string file = readFile(dir + "/KILL.DAT");
    EXPECT_EQ(whole, lastPointNamed(file, program.fixed)) << read << " bytes read";
    if (program.fixed) {
      EXPECT_EQ(132 + 66 * static_cast<size_t>(whole) + 1, file.size());
    } else {
      EXPECT_EQ(static_cast<size_t>(whole),
                static_cast<size_t>(std::count(file.begin(), file.end(), '\n')));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, KillE2eTest, testing::ValuesIn(kBothPrograms), programName);

}  // namespace
