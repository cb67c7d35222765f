// Faults of the cable and of the HP-71 end, played by zebsim on a
// pseudo-terminal against the built programs at a terminal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/file_bytes.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"
#include "testing/test_pty.h"

namespace {

const char kClear[] = "\x1b[H\x1b[2J";
const char kSilentNotice[] =
    "No answer from the HP-71 yet: is ZEB running, is the cable in? ESC ends.";

struct LineE2eTest : testing::TestWithParam<const char*> {
  ScratchDir scratch;  ///< removed last, after zebsim has ended
  std::string dir = scratch.path();
  BackgroundProcess sim;
  PtySession program;

  /// Starts zebsim on the files of `store` with the fault options `faults`.
  void startSim(const std::string& store, const std::vector<std::string>& faults) {
    std::vector<std::string> argv = {
        buildDir() + "/zebsim", "--store", store, "--read-only", "--link", dir + "/com1", "--log",
        dir + "/wire.log"};
    argv.insert(argv.end(), faults.begin(), faults.end());
    sim.start(argv, dir + "/zebsim.out");
    ASSERT_TRUE(waitForPath(dir + "/com1")) << readFile(dir + "/zebsim.out");
  }
  std::string sample() { return std::string(LINK_SOURCE_DIR) + "/src/sim/sample"; }

  /// Starts the program and answers the port question and "Run ZEB".
  void startProgram() {
    program.start({buildDir() + "/" + GetParam(), "--com1", dir + "/com1"}, dir);
    ASSERT_TRUE(program.expect("Okay? (Y/N)")) << program.output();
    program.send("y");
    ASSERT_TRUE(program.expect("Touch any key when ready.")) << program.output();
    program.send(" ");
  }

  /// From the menu, receives the HP-71's current text file into `name`.
  void receiveText(const std::string& name) {
    ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();
    program.send("4");
    ASSERT_TRUE(program.expect("Enter HP-71 text file (default = ")) << program.output();
    program.send("\r");
    ASSERT_TRUE(program.expect("Enter destination file name > ")) << program.output();
    program.send(name + "\r");
    ASSERT_TRUE(program.expect("Do you wish to print this file? (Y/N)")) << program.output();
    program.send("n");
  }
};

TEST_P(LineE2eTest, ASilentHp71IsToldOnceAndEscStillEndsTheWait) {
  startSim(sample(), {"--silent"});
  startProgram();
  ASSERT_TRUE(program.expect("Stand by.")) << program.output();
  ASSERT_TRUE(program.expect(kSilentNotice)) << program.output();
  program.send("\x1b");
  EXPECT_EQ(0, program.wait());
  // zebsim may log the end command after the program has ended. The
  // connect command went out again every 2 s while the HP-71 was silent.
  std::string wire = readFileOnceItHolds(dir + "/wire.log", "7\r\n");
  ASSERT_GE(wire.size(), 12u) << wire;
  EXPECT_EQ("1\r\n1\r\n1\r\n", wire.substr(0, 9)) << wire;
  EXPECT_EQ("7\r\n", wire.substr(wire.size() - 3)) << wire;
  for (size_t at = 0; at + 3 < wire.size(); at += 3) EXPECT_EQ("1\r\n", wire.substr(at, 3)) << wire;
  EXPECT_TRUE(program.terminalAsFound()) << "terminal settings changed";
}

TEST_P(LineE2eTest, AStrayByteInFrontOfTheConnectCommandCostsOneResend) {
  // A replugged adapter echoes a byte of what the HP-71 was still sending:
  // ZEB reads "C1", which it does not know, and stays silent.
  startSim(sample(), {});
  {
    int far = openRawTerminal(dir + "/com1");
    ASSERT_GE(far, 0) << strerror(errno);
    ASSERT_EQ(1, write(far, "C", 1));
    close(far);
  }
  ASSERT_EQ("C", readFileOnceItHolds(dir + "/wire.log", "C"));
  startProgram();
  receiveText("back.txt");
  ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();
  EXPECT_EQ("C1\r\n1\r\n3\r\n", readFile(dir + "/wire.log"));
  program.send("\x1b");
  EXPECT_EQ(0, program.wait());
  EXPECT_EQ("JOB 12 - FIELD NOTES\r\nCREW: SMITH, JONES\r\n",
            readFile(dir + "/BACK.TXT").substr(0, 42));
  EXPECT_TRUE(program.terminalAsFound()) << "terminal settings changed";
}

TEST_P(LineE2eTest, APulledCableEndsTheReceiveAsAnAbortWithTheDeviceNamed) {
  // The connect reply (4 lines) and two lines of NOTES, then nothing.
  startSim(sample(), {"--silent-after", "6"});
  startProgram();
  receiveText("back.txt");
  ASSERT_TRUE(program.expect("CREW: SMITH, JONES\r\n")) << program.output();
  sim.stop();  // the far end of the line is gone
  EXPECT_EQ(1, program.wait());
  std::string output = program.output();
  size_t lastClear = output.rfind(kClear);
  ASSERT_NE(std::string::npos, lastClear) << output;
  EXPECT_EQ(std::string(GetParam()) + ": " + dir +
                "/com1 (com1) has gone: the device has hung up. Check the cable and its adapter, "
                "then start the program again.\r\n" +
                GetParam() + ": BACK.TXT holds what was received until then.\r\n",
            output.substr(lastClear + strlen(kClear)));
  EXPECT_EQ("JOB 12 - FIELD NOTES\r\nCREW: SMITH, JONES\r\n", readFile(dir + "/BACK.TXT"));
  EXPECT_TRUE(program.terminalAsFound()) << "terminal settings changed";
}

TEST_P(LineE2eTest, AVanishedPortIsNoticedAtTheMenuAndAtEveryQuestionWithTheFileMadeNamed) {
  struct Step {
    std::string typed, shown;
  };
  const struct Case {
    const char* where;
    std::vector<Step> steps;  ///< from the menu on
    const char* created;      ///< the PC file the transfer has made, or null
  } cases[] = {
      {"the menu", {}, nullptr},
      {"the HP-71 file prompt", {{"4", "Enter HP-71 text file (default = NOTES) > "}}, nullptr},
      {"the PC file prompt",
       {{"4", "Enter HP-71 text file (default = NOTES) > "},
        {"\r", "Enter destination file name > "}},
       nullptr},
      {"the print question",
       {{"4", "Enter HP-71 text file (default = NOTES) > "},
        {"\r", "Enter destination file name > "},
        {"back.txt\r", "Do you wish to print this file? (Y/N)"}},
       "BACK.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ScratchDir caseScratch;
    std::string caseDir = caseScratch.path();
    BackgroundProcess caseSim;
    caseSim.start(
        {buildDir() + "/zebsim", "--store", sample(), "--read-only", "--link", caseDir + "/com1"},
        caseDir + "/zebsim.out");
    ASSERT_TRUE(waitForPath(caseDir + "/com1")) << readFile(caseDir + "/zebsim.out");
    PtySession p;
    p.start({buildDir() + "/" + GetParam(), "--com1", caseDir + "/com1"}, caseDir);
    ASSERT_EQ("", signOn(p));
    for (const Step& step : c.steps) {
      p.send(step.typed);
      ASSERT_TRUE(p.expect(step.shown)) << p.output();
    }
    caseSim.stop();  // the far end of the line is gone; the operator waits
    EXPECT_EQ(1, p.wait(10)) << "not noticed";
    std::string output = p.output();
    size_t lastClear = output.rfind(kClear);
    ASSERT_NE(std::string::npos, lastClear) << output;
    std::string told = std::string(GetParam()) + ": " + caseDir +
                       "/com1 (com1) has gone: the device has hung up. Check the cable and its "
                       "adapter, then start the program again.\r\n";
    if (c.created)
      told +=
          std::string(GetParam()) + ": " + c.created + " holds what was received until then.\r\n";
    EXPECT_EQ(told, output.substr(lastClear + strlen(kClear)));
    // No file but the one the transfer made.
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(caseDir))
      if (entry.path().filename() != "zebsim.out") made.push_back(entry.path().filename());
    EXPECT_EQ(c.created ? std::vector<std::string>{c.created} : std::vector<std::string>{}, made);
    EXPECT_TRUE(p.terminalAsFound()) << "terminal settings changed";
  }
}

TEST_P(LineE2eTest, ALineWithoutAnEndIsCutAtOneMegabyteAndTheRestArrives) {
  std::string store = dir + "/store";
  std::filesystem::create_directory(store);
  writeFile(store + "/status", "coord JOB12\ntext BIG\n");
  std::filesystem::copy(sample() + "/JOB12.coord", store + "/JOB12.coord");
  const std::string longLine(3 << 20, 'x');
  writeFile(store + "/BIG.txt", "FIRST\r\n" + longLine + "\r\nLAST\r\n");
  startSim(store, {});
  startProgram();
  receiveText("back.txt");
  ASSERT_TRUE(program.expect(
      "A line from the HP-71 is longer than 1 MB: the rest of that line is dropped."))
      << program.output().substr(0, 2000);
  ASSERT_TRUE(program.expect("LAST\r\n")) << program.output().substr(0, 2000);
  ASSERT_TRUE(program.expect("<ESC> = EXIT"));
  program.send("\x1b");
  EXPECT_EQ(0, program.wait());
  EXPECT_TRUE(readFile(dir + "/BACK.TXT") ==
              "FIRST\r\n" + longLine.substr(0, 1 << 20) + "\r\nLAST\r\n");
  EXPECT_TRUE(program.terminalAsFound()) << "terminal settings changed";
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, LineE2eTest, testing::Values("linkfix", "linkcsv"));

/// A figure of the kernel's status of a process ("VmHWM", its peak
/// resident memory), in kB; -1 when it cannot be read.
long statusKb(pid_t pid, const std::string& field) {
  std::string status = readFile("/proc/" + std::to_string(pid) + "/status");
  size_t at = status.find(field + ":");
  return at == std::string::npos ? -1 : std::stol(status.substr(at + field.size() + 1));
}

TEST(ZebsimLineE2eTest, ALineWithoutAnEndKeepsTheSimulatorsMemoryBounded) {
  ScratchDir scratch;
  std::string dir = scratch.path();
  BackgroundProcess sim;
  // Under AddressSanitizer freed memory waits in a quarantine of 256 MB
  // before it is used again, which would hide what the simulator keeps.
  const char* asan = getenv("ASAN_OPTIONS");
  std::string saved = asan ? asan : "";
  setenv("ASAN_OPTIONS", (saved + (saved.empty() ? "" : ":") + "quarantine_size_mb=1").c_str(), 1);
  // The trace gets every byte too: it must not hold the line either.
  sim.start({buildDir() + "/zebsim", "--store", std::string(LINK_SOURCE_DIR) + "/src/sim/sample",
             "--read-only", "--link", dir + "/com1", "--trace", dir + "/sim.trace"},
            dir + "/zebsim.out");
  if (asan)
    setenv("ASAN_OPTIONS", saved.c_str(), 1);
  else
    unsetenv("ASAN_OPTIONS");
  ASSERT_TRUE(waitForPath(dir + "/com1")) << readFile(dir + "/zebsim.out");
  // The test is the PC, on a raw line.
  int pc = open((dir + "/com1").c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(pc, 0);
  termios t;
  ASSERT_EQ(0, tcgetattr(pc, &t));
  cfmakeraw(&t);
  ASSERT_EQ(0, tcsetattr(pc, TCSANOW, &t));
  auto sendAll = [pc](const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
      ssize_t n = write(pc, bytes.data() + done, bytes.size() - done);
      ASSERT_GT(n, 0) << strerror(errno);
      done += static_cast<size_t>(n);
    }
  };
  auto receiveUntil = [pc](const std::string& text) {
    std::string got;
    while (got.find(text) == std::string::npos) {
      pollfd p = {pc, POLLIN, 0};
      if (poll(&p, 1, 20000) != 1) break;  // a guard against hanging
      char buf[4096];
      ssize_t n = read(pc, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  };
  const std::string connect = "JOB12\r\n 12\r\n 16\r\nNOTES\r\n";
  sendAll("1\r\n");
  ASSERT_EQ(connect, receiveUntil(connect));
  long before = statusKb(sim.pid(), "VmHWM");
  ASSERT_GT(before, 0);

  // 96 MB of a line that never ends, a command line the simulator ignores.
  const std::string piece(1 << 20, 'x');
  for (int i = 0; i < 96; ++i) sendAll(piece);
  sendAll("\r\n1\r\n");
  EXPECT_EQ(connect, receiveUntil(connect)) << "the simulator no longer answers";
  long grown = statusKb(sim.pid(), "VmHWM") - before;
  EXPECT_LT(grown, 16 * 1024) << "zebsim grew by " << grown << " kB";
  close(pc);
  sim.stop();
  // The trace holds the line's bytes, in pieces.
  EXPECT_GT(std::filesystem::file_size(dir + "/sim.trace"), 96u << 20);
}

}  // namespace
