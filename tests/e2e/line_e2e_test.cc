// Faults of the cable and of the HP-71 end, played by zebsim on a
// pseudo-terminal against the built programs at a terminal.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "testing/file_bytes.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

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
  // zebsim may log the end command after the program has ended.
  EXPECT_EQ("1\r\n7\r\n", readFileOnceItHolds(dir + "/wire.log", "7\r\n"));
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
                "then start the program again.\r\n",
            output.substr(lastClear + strlen(kClear)));
  EXPECT_EQ("JOB 12 - FIELD NOTES\r\nCREW: SMITH, JONES\r\n", readFile(dir + "/BACK.TXT"));
  EXPECT_TRUE(program.terminalAsFound()) << "terminal settings changed";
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

}  // namespace
