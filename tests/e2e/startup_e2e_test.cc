// The built programs in a pseudo-terminal against zebsim on another
// pseudo-terminal, as an operator and a real cable would use them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <memory>

#include "sample_zebsim.h"
#include "testing/file_bytes.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

using ::testing::HasSubstr;

const char kArrowUp[] = "\x1b[A";

struct ProgramE2eTest : testing::TestWithParam<const char*> {
  /// A fresh folder and simulator; a test may call it again for each case.
  void SetUp() override {
    program.reset();
    sim.reset();
    scratch.reset();
    scratch = std::make_unique<ScratchDir>();
    dir = scratch->path();
    sim = std::make_unique<BackgroundProcess>();
    program = std::make_unique<PtySession>();
    ASSERT_EQ("", startSampleZebsim(*sim, dir));
  }

  void startProgram() {
    program->start(
        {buildDir() + "/" + GetParam(), "--com1", dir + "/com1", "--printer", dir + "/printed.txt"},
        dir);
  }

  /// Port question, Enter, "Run ZEB", a key, the connection, the menu.
  void connect() {
    ASSERT_TRUE(program->expect("COMM port = com1 (" + dir + "/com1)")) << program->output();
    ASSERT_EQ("", signOn(*program, "\r"));
    EXPECT_EQ(0u, program->settings().c_lflag & (ECHO | ICANON)) << "the keyboard is not raw";
  }

  /// The wire log once it is as long as `expected`: zebsim writes it after
  /// the program's last bytes have crossed the line, which can be after the
  /// program has ended.
  std::string wire(const std::string& expected) {
    return readFileOnceItHasAtLeast(dir + "/wire.log", expected.size());
  }

  std::unique_ptr<ScratchDir> scratch;  ///< removed last, after zebsim has ended
  std::string dir;
  std::unique_ptr<BackgroundProcess> sim;
  std::unique_ptr<PtySession> program;
};

TEST_P(ProgramE2eTest, StartUpMenuArrowKeyAndEsc) {
  startProgram();
  connect();
  program->send(kArrowUp);  // an arrow key at the menu must not end the program
  program->send("9");
  EXPECT_FALSE(program->expect("\x1b[H", 0.3));  // and nothing is redrawn
  program->send("\x1b");
  EXPECT_EQ(0, program->wait());
  EXPECT_EQ("1\r\n7\r\n", wire("1\r\n7\r\n"));
  EXPECT_TRUE(program->terminalAsFound()) << "terminal settings changed";
}

TEST_P(ProgramE2eTest, APortThatCannotBeOpenedIsExplainedAndTheOtherOneServes) {
  program->start(
      {buildDir() + "/" + GetParam(), "--com1", dir + "/no-such-port", "--com2", dir + "/com1"},
      dir);
  ASSERT_TRUE(program->expect("Cannot open " + dir + "/no-such-port")) << program->output();
  ASSERT_TRUE(program->expect(std::string(GetParam()) + " --list-ports"));
  ASSERT_TRUE(program->expect("COMM port = com1 (" + dir + "/no-such-port)"));
  program->send("y");  // tries again, and still cannot
  ASSERT_TRUE(program->expect("Cannot open " + dir + "/no-such-port")) << program->output();
  program->send("n");
  ASSERT_TRUE(program->expect("COMM port = com2 (" + dir + "/com1)")) << program->output();
  program->send("\r");
  ASSERT_TRUE(program->expect("Touch any key when ready.")) << program->output();
  program->send("\x1b");  // an ordinary key here
  ASSERT_TRUE(program->expect("<ESC> = EXIT")) << program->output();
  program->send("\x1b");
  EXPECT_EQ(0, program->wait());
  EXPECT_EQ("1\r\n7\r\n", wire("1\r\n7\r\n"));
  EXPECT_TRUE(program->terminalAsFound()) << "terminal settings changed";
}

TEST_P(ProgramE2eTest, SignalsRunTheAbortSequence) {
  const int signals[] = {SIGTERM, SIGINT, SIGHUP};
  for (int sig : signals) {
    SetUp();
    startProgram();
    connect();
    program->kill(sig);
    EXPECT_EQ(128 + sig, program->wait()) << sig;
    EXPECT_EQ("1\r\n7\r\n", wire("1\r\n7\r\n")) << sig;
    EXPECT_TRUE(program->terminalAsFound()) << "terminal settings changed";
  }
}

TEST_P(ProgramE2eTest, PipedKeysAndTheEndOfInput) {
  // Piped keys are all there at once: keys met during a reply wait are
  // discarded (ESC ends the program), and the end of the input ends it at the
  // next wait.
  struct Case {
    const char* keys;
    const char* shown;
    const char* wire;
    bool ranOut;  ///< ended by the end of the input, not by ESC
  } cases[] = {
      {"\r \x1b", "Stand by.", "1\r\n7\r\n", false},
      {"\r\n", "Touch any key when ready.", "7\r\n", true},  // CR LF is one Enter
      {"", "Okay? (Y/N)", "7\r\n", true},
      {"\r ", "Stand by.", "1\r\n7\r\n", true},
  };
  for (const Case& c : cases) {
    SetUp();
    std::string output;
    const std::string trace = dir + "/keys.trace";
    EXPECT_EQ(0,
              runPiped({buildDir() + "/" + GetParam(), "--com1", dir + "/com1", "--trace", trace},
                       c.keys, dir, &output))
        << c.keys;
    EXPECT_THAT(output, HasSubstr(c.shown));
    EXPECT_EQ(c.wire, wire(c.wire)) << c.keys;
    // Below the cleared screen, one line says why the program ended; so
    // does the trace.
    EXPECT_EQ(c.ranOut ? std::string(GetParam()) + ": the keyboard input has ended\n" : "",
              output.substr(output.rfind("\x1b[H\x1b[2J") + 7))
        << c.keys;
    EXPECT_EQ(c.ranOut,
              readFile(trace).find(" note  the keyboard input has ended\n") != std::string::npos)
        << readFile(trace);
  }
}

TEST_P(ProgramE2eTest, AWrongOptionIsRefusedBeforeTheTerminalIsTouched) {
  std::string output;
  EXPECT_EQ(2, runPiped({buildDir() + "/" + GetParam(), "--com9", "x"}, "", dir, &output));
  EXPECT_EQ(std::string(GetParam()) + ": unknown option --com9\nusage: " + GetParam() +
                " [--com1 DEVICE] [--com2 DEVICE] [--printer DESTINATION]\n"
                "               [--trace FILE] [--no-progress]\n"
                "       " +
                GetParam() + " [OPTIONS] [--] DEVICE\n       " + GetParam() +
                " --list-ports | --help | --version\n",
            output);
  EXPECT_EQ("", wire(""));  // the program has ended without opening the port
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ProgramE2eTest, testing::Values("linkfix", "linkcsv"));

}  // namespace
