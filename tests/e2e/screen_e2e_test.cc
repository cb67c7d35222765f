// The start-up and the screen of the built programs: a line that is still
// streaming when the program connects, a port question without a port, and
// cable bytes that would drive the terminal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/system_clock.h"
#include "sample_zebsim.h"
#include "testing/file_bytes.h"
#include "testing/hp71_line.h"
#include "testing/program_under_test.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"
#include "testing/test_pty.h"

namespace {

struct ScreenE2eTest : testing::TestWithParam<ProgramUnderTest> {
  /// What the screen shows since it was last cleared.
  std::string lastScreen() {
    const std::string& out = program.output();
    size_t clear = out.rfind("\x1b[H\x1b[2J");
    return clear == std::string::npos ? out : out.substr(clear + 7);
  }

  ScratchDir scratch;  ///< removed last, after the programs have ended
  std::string dir = scratch.path();
  PtySession program;
};

TEST_P(ScreenE2eTest, AStreamStillRunningAtStartUpIsNotTakenForTheConnectReply) {
  // After ESC in a receive the HP-71 goes on streaming the rest of the range.
  Hp71Line line;
  ASSERT_TRUE(line.ok());
  program.start({buildDir() + "/" + GetParam().name, "--com1", line.slavePath}, dir);
  ASSERT_TRUE(program.expect("Okay? (Y/N)")) << program.output();
  program.send("y");
  ASSERT_TRUE(program.expect("Touch any key when ready.")) << program.output();
  const std::string point = "25.9000\r\n5531.208\r\n1204.553\r\nIRON PIN\r\n";
  // When the last point went out: read before it is written, so that any
  // delay of this test only makes the quiet it measures below longer.
  double lastPoint = monotonicSeconds();
  line.send(point);
  program.send(" ");
  // The stream goes on for a while after the key, a point each 50 ms, and
  // stops as soon as the PC sends anything: should this test fall behind
  // and leave the line quiet early, the program may rightly connect, and no
  // point then follows its "1" to be taken for the reply.
  pollfd pcSends = {line.master, POLLIN, 0};
  for (int i = 0; i < 12 && poll(&pcSends, 1, 50) == 0; ++i) {
    lastPoint = monotonicSeconds();
    line.send(point);
  }
  EXPECT_EQ("1\r\n", line.receiveUntil("1\r\n"));
  // The program sends "1" only once it has heard nothing for 0.2 s.
  EXPECT_GE(monotonicSeconds() - lastPoint, 0.2)
      << "the connect command went out while the line was busy";

  // A reply whose file names are none is refused; the operator connects again.
  line.send("5531.208\r\n 12\r\n20\r\nIRON PIN\r\n");
  ASSERT_TRUE(program.expect(
      "The HP-71's answer was not understood (file names \"5531.208\", \"IRON PIN\")."))
      << program.output();
  ASSERT_TRUE(program.expect("Touch any key when ready.")) << program.output();
  program.send(" ");
  EXPECT_EQ("1\r\n", line.receiveUntil("1\r\n"));
  line.send("JOB12\r\n 250\r\n20\r\nNOTES\r\n");
  ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();

  program.send("4");
  ASSERT_TRUE(program.expect("Enter HP-71 text file (default = NOTES) > ")) << program.output();
  program.send("\r");
  ASSERT_TRUE(program.expect("Enter destination file name > ")) << program.output();
  program.send("\r");  // back to the menu, nothing sent
  ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();
  program.send("\x1b");
  EXPECT_EQ("7\r\n", line.receiveUntil("7\r\n"));
  EXPECT_EQ(0, program.wait());
  EXPECT_TRUE(program.terminalAsFound()) << "terminal settings changed";
}

TEST_P(ScreenE2eTest, WithNoPortToOpenEscOrTheEndOfInputEndsThePortQuestion) {
  const std::string com1 = dir + "/no-such-port", com2 = dir + "/no-such-port-either";
  program.start({buildDir() + "/" + GetParam().name, "--com1", com1, "--com2", com2}, dir);
  ASSERT_TRUE(program.expect("COMM port = com1 (" + com1 + ")")) << program.output();
  program.send("n");
  ASSERT_TRUE(program.expect("COMM port = com2 (" + com2 + ")")) << program.output();
  program.send("\x1b");
  EXPECT_EQ(1, program.wait());
  // The reason stays on the screen once the terminal is back.
  EXPECT_EQ(0u, lastScreen().find("Cannot open " + com2)) << program.output();
  EXPECT_TRUE(program.terminalAsFound()) << "terminal settings changed";

  std::string output;
  EXPECT_EQ(1, runPiped({buildDir() + "/" + GetParam().name, "--com1", com1, "--com2", com2}, "",
                        dir, &output));
  size_t clear = output.rfind("\x1b[H\x1b[2J");
  ASSERT_NE(std::string::npos, clear) << output;
  EXPECT_EQ(clear + 7, output.find("Cannot open " + com1, clear)) << output;
  // Standard error says why as well, below the screen the program leaves:
  // the whole reason, its remedy on the second line included.
  const std::string told = std::string(GetParam().name) + ": Cannot open " + com1 +
                           ": No such file or directory\nSee " + GetParam().name +
                           " --list-ports for the serial devices of this machine.\n";
  ASSERT_GE(output.size(), told.size()) << output;
  EXPECT_EQ(told, output.substr(output.size() - told.size())) << output;
}

TEST_P(ScreenE2eTest, ATextReceiveHasEveryLineOnDiskWhileItWaitsForTheNext) {
  // Lines are written in blocks, but never held while the program waits: a
  // kill during a pause of the HP-71 loses nothing received.
  Hp71Line line;
  ASSERT_TRUE(line.ok());
  program.start({buildDir() + "/" + GetParam().name, "--com1", line.slavePath}, dir);
  ASSERT_TRUE(program.expect("Okay? (Y/N)")) << program.output();
  program.send("y");
  ASSERT_TRUE(program.expect("Touch any key when ready.")) << program.output();
  program.send(" ");
  EXPECT_EQ("1\r\n", line.receiveUntil("1\r\n"));
  line.send("JOB12\r\n 250\r\n20\r\nNOTES\r\n");
  ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();
  program.send("4");
  ASSERT_TRUE(program.expect("Enter HP-71 text file (default = NOTES) > ")) << program.output();
  program.send("\r");
  ASSERT_TRUE(program.expect("Enter destination file name > ")) << program.output();
  program.send("notes.txt\r");
  ASSERT_TRUE(program.expect("Do you wish to print this file? (Y/N)")) << program.output();
  program.send("n");
  EXPECT_EQ("3\r\n", line.receiveUntil("3\r\n"));
  line.send("FIRST\r\nSECOND\r\nTHIRD LINE\r\nFOURTH, CUT SH");
  ASSERT_TRUE(program.expect("THIRD LINE\r\n")) << program.output();
  std::string expected = "FIRST\r\nSECOND\r\nTHIRD LINE\r\n";
  EXPECT_EQ(expected, readFileOnceItIs(dir + "/NOTES.TXT", expected));
  program.kill(SIGKILL);
  EXPECT_EQ(128 + SIGKILL, program.wait());
  EXPECT_EQ(expected, readFile(dir + "/NOTES.TXT"));
}

/// The program against zebsim with a store whose texts hold terminal controls.
struct CableTextE2eTest : ScreenE2eTest {
  void SetUp() override {
    std::filesystem::create_directory(dir + "/store");
    std::ofstream(dir + "/store/status") << "coord JOB1\ntext NOTES\n";
    std::ofstream(dir + "/store/JOB1.coord", std::ios::binary)
        << "16\n1,5000.1,3000.2,101.5,QUERY \x1b[>q\n2,5001,3001,101,BELL\a\x9b"
           "2J\n";
    std::ofstream(dir + "/store/NOTES.txt", std::ios::binary)
        << "PLAIN\nBELL\a CSI \x9b>q BS\b CUT \x1b[>q\n";
    sim.start(
        {buildDir() + "/zebsim", "--store", dir + "/store", "--read-only", "--link", dir + "/com1"},
        dir + "/zebsim.out");
    ASSERT_TRUE(waitForPath(dir + "/com1")) << readFile(dir + "/zebsim.out");
    program.start({buildDir() + "/" + GetParam().name, "--com1", dir + "/com1"}, dir);
    ASSERT_EQ("", signOn(program));
  }
  void TearDown() override { sim.stop(); }

  BackgroundProcess sim;
};

TEST_P(CableTextE2eTest, ReceivedLinesShowTheirControlsInertAndFilesKeepThem) {
  program.send("2");
  ASSERT_TRUE(program.expect("Enter HP-71 source coordinate file (default = JOB1) > "))
      << program.output();
  program.send("\r");
  ASSERT_TRUE(program.expect(GetParam().destinationPrompt)) << program.output();
  program.send("pts.dat\r");
  ASSERT_TRUE(program.expect("Do you wish to print a listing of the transferred points? (Y/N)"));
  program.send("n");
  ASSERT_TRUE(program.expect("Enter first point to transfer (default = 1) > "));
  program.send("\r");
  ASSERT_TRUE(program.expect("Enter last point to transfer (default = 2) > "));
  program.send("\r");
  ASSERT_TRUE(program.expect("QUERY ^[[>q")) << program.output();
  ASSERT_TRUE(program.expect("BELL^G<9B>2J")) << program.output();
  ASSERT_TRUE(program.expect("Do you wish to transfer more? (Y/N)")) << program.output();
  program.send("n");
  ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();

  program.send("4");
  ASSERT_TRUE(program.expect("Enter HP-71 text file (default = NOTES) > ")) << program.output();
  program.send("\r");
  ASSERT_TRUE(program.expect("Enter destination file name > ")) << program.output();
  program.send("notes.txt\r");
  ASSERT_TRUE(program.expect("Do you wish to print this file? (Y/N)")) << program.output();
  program.send("n");
  // The screen's copy stops at the first ESC, as always.
  ASSERT_TRUE(program.expect("PLAIN\r\nBELL^G CSI <9B>>q BS^H CUT \r\n")) << program.output();
  ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();
  program.send("\x1b");
  EXPECT_EQ(0, program.wait());

  for (const char* raw : {"\x1b[>q", "BELL\a", "\x9b", "BS\b"})
    EXPECT_EQ(std::string::npos, program.output().find(raw)) << testing::PrintToString(raw);
  EXPECT_NE(std::string::npos, readFile(dir + "/PTS.DAT").find("QUERY \x1b[>q"));
  EXPECT_NE(std::string::npos, readFile(dir + "/PTS.DAT").find("BELL\a\x9b"));
  EXPECT_EQ("PLAIN\r\nBELL\a CSI \x9b>q BS\b CUT \x1b[>q\r\n", readFile(dir + "/NOTES.TXT"));
  EXPECT_TRUE(program.terminalAsFound()) << "terminal settings changed";
}

/// Menu "2" up to the last range question, with the listing off.
void startReceive(PtySession& program, const ProgramUnderTest& kind, const std::string& last) {
  program.send("2");
  ASSERT_TRUE(program.expect(" coordinate file (default = JOB12) > ")) << program.output();
  program.send("\r");
  ASSERT_TRUE(program.expect(kind.destinationPrompt)) << program.output();
  program.send("pts.dat\r");
  ASSERT_TRUE(program.expect("Do you wish to print a listing of the transferred points? (Y/N)"));
  program.send("n");
  ASSERT_TRUE(program.expect("Enter first point to transfer (default = 1) > "));
  program.send("\r");
  ASSERT_TRUE(program.expect("Enter last point to transfer (default = " + last + ") > "));
}

TEST_P(ScreenE2eTest, AtTheCableSpeedAStoppedScreenStopsNeitherTheReceiveNorEsc) {
  // zebsim at 2400 bit/s sends points 1 to 6 of JOB12, then falls silent
  // (4 connect lines, 2 range questions, 5 lines a point).
  BackgroundProcess sim;
  ASSERT_EQ("", startSampleZebsim(sim, dir, {"--baud", "2400", "--silent-after", "36"}));
  program.start({buildDir() + "/" + GetParam().name, "--com1", dir + "/com1"}, dir);
  ASSERT_EQ("", signOn(program));
  startReceive(program, GetParam(), "12");
  program.stopOutput();  // the operator's Scroll Lock, say
  program.send("\r");
  // The points reach the disk while the screen takes nothing.
  EXPECT_NE(std::string::npos, readFileOnceItHolds(dir + "/PTS.DAT", "HYDRANT").find("HYDRANT"))
      << "the receive stopped with the screen";
  // Started again, the screen shows every line held back, in order.
  program.startOutput();
  ASSERT_TRUE(program.expect("1\r\n5000.1234\r\n3000.5000\r\n101.250\r\nIRON PIN\r\n"))
      << program.output();
  ASSERT_TRUE(program.expect("\r\n6\r\n5019.8800\r\n3052.0400\r\n100.870\r\nHYDRANT\r\n"))
      << program.output();
  // Stopped again, ESC still ends the program at once, as always.
  program.stopOutput();
  program.send("\x1b");
  EXPECT_EQ(0, program.wait());
  program.startOutput();
  EXPECT_EQ("7\r\n", readFileOnceItHolds(dir + "/wire.log", "7\r\n")
                         .substr(readFile(dir + "/wire.log").rfind("7\r\n")));
  EXPECT_TRUE(program.terminalAsFound()) << "terminal settings changed";
}

/// Point `n` as the HP-71 sends it, with a description no other point has.
std::string streamedPoint(int n) {
  std::string number = std::to_string(n);
  return number + "\r\n5000." + number + "\r\n3000.5\r\n101.25\r\nPOINT " + number + " END\r\n";
}

/// Writes all of `bytes` to the line, waiting while it is full; false when
/// it has taken nothing for `seconds` (the program has stopped reading).
bool sendToProgram(int fd, const std::string& bytes, double seconds = 10) {
  size_t done = 0;
  while (done < bytes.size()) {
    pollfd p = {fd, POLLOUT, 0};
    if (poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return false;
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) done += static_cast<size_t>(n);
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
  }
  return true;
}

TEST_P(ScreenE2eTest, AtFullSpeedAStoppedScreenStopsNeitherTheReceiveNorEsc) {
  Hp71Line line;
  ASSERT_TRUE(line.ok());
  fcntl(line.master, F_SETFL, fcntl(line.master, F_GETFL) | O_NONBLOCK);
  program.start({buildDir() + "/" + GetParam().name, "--com1", line.slavePath}, dir);
  ASSERT_TRUE(program.expect("Okay? (Y/N)")) << program.output();
  program.send("y");
  ASSERT_TRUE(program.expect("Touch any key when ready.")) << program.output();
  program.send(" ");
  EXPECT_EQ("1\r\n", line.receiveUntil("1\r\n"));
  line.send("JOB12\r\n 99999\r\n20\r\nNOTES\r\n");
  ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();
  startReceive(program, GetParam(), "99999");
  program.send("\r");
  EXPECT_EQ("6\r\n", line.receiveUntil("6\r\n"));
  line.send("FIRST POINT?\r\n");
  EXPECT_EQ(" 1\r\n", line.receiveUntil(" 1\r\n"));
  line.send("LAST POINT?\r\n");
  EXPECT_EQ(" 99999\r\n", line.receiveUntil(" 99999\r\n"));

  // Points at full speed, in bursts of a thousand; the operator stops the
  // screen after the first burst has been shown.
  auto burst = [](int first) {
    std::string points;
    for (int n = first; n < first + 1000; ++n) points += streamedPoint(n);
    return points;
  };
  ASSERT_TRUE(sendToProgram(line.master, burst(1)));
  ASSERT_TRUE(program.expect("POINT 1000 END\r\n")) << program.output();
  program.stopOutput();
  // Each burst makes some 40 KB of screen lines: far more than the terminal
  // holds, and past the 64 KB the program keeps for it.
  for (int first = 1001; first < 6001; first += 1000) {
    ASSERT_TRUE(sendToProgram(line.master, burst(first))) << "the program stopped reading";
    std::string last = "POINT " + std::to_string(first + 999) + " END";
    ASSERT_NE(std::string::npos, readFileOnceItHolds(dir + "/PTS.DAT", last).find(last))
        << "the points did not reach the disk";
  }
  // Started again, the screen says what it has not shown, and shows the
  // newest lines.
  program.startOutput();
  ASSERT_TRUE(program.expect(" lines not shown: the terminal took no output for a while]\r\n"))
      << program.output().substr(program.output().size() - 2000);
  ASSERT_TRUE(program.expect("POINT 6000 END\r\n")) << program.output();

  program.stopOutput();
  ASSERT_TRUE(sendToProgram(line.master, burst(6001)));
  program.send("\x1b");
  EXPECT_NE(std::string::npos, line.receiveUntil("7\r\n").find("7\r\n"));
  EXPECT_EQ(0, program.wait());
  program.startOutput();
  EXPECT_TRUE(program.terminalAsFound()) << "terminal settings changed";
}

TEST_P(ScreenE2eTest, WithTheScreenStoppedTheEndWaitsForItOneSecondInAll) {
  // The screen's last lines and every word on standard error (here the
  // vanished port's reason and the trace that /dev/full did not take)
  // share one second of waiting for a terminal that takes nothing. Each
  // used to wait a second of its own, and the console once more at its end.
  struct stat st;
  if (stat("/dev/full", &st) != 0) GTEST_SKIP() << "no /dev/full";
  const struct Case {
    const char* name;
    double bound;  ///< seconds: the second, the port's notice, and room
  } cases[] = {{"ESC", 2.5}, {"SIGTERM", 2.5}, {"vanished port", 3.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir caseScratch;
    BackgroundProcess sim;
    ASSERT_EQ("", startSampleZebsim(sim, caseScratch.path()));
    PtySession p;
    p.start({buildDir() + "/" + GetParam().name, "--trace", "/dev/full", "--com1",
             caseScratch.path() + "/com1"},
            caseScratch.path());
    ASSERT_EQ("", signOn(p));
    p.stopOutput();
    if (std::string(c.name) == "ESC") p.send("\x1b");
    if (std::string(c.name) == "SIGTERM") p.kill(SIGTERM);
    if (std::string(c.name) == "vanished port") sim.stop();
    EXPECT_NE(-1, p.wait(c.bound)) << "still running after " << c.bound << " s";
    p.startOutput();
    EXPECT_TRUE(p.terminalAsFound()) << "terminal settings changed";
  }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ScreenE2eTest, testing::ValuesIn(kBothPrograms),
                         programName);
INSTANTIATE_TEST_SUITE_P(BothPrograms, CableTextE2eTest, testing::ValuesIn(kBothPrograms),
                         programName);

}  // namespace
