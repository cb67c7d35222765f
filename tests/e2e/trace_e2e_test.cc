// The wire trace of the built programs against zebsim.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/file_bytes.h"
#include "testing/program_under_test.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

/// The trace's lines without their time column ("PC>71 1\r\n").
std::vector<std::string> traceLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // The time column is nine characters wide, so substr(9) leaves the text after it. A line of nine
  // characters or fewer is kept whole; substr(9) would throw on one shorter than nine.
  for (std::string line; std::getline(in, line);)
    lines.push_back(line.size() > 9 ? line.substr(9) : line);
  return lines;
}

// Each test gets a new folder and its own zebsim, which serves the sample store and makes com1 for
// the program to open. Members are destroyed in reverse order: the program's session goes first
// and the folder last.
struct TraceE2eTest : testing::TestWithParam<ProgramUnderTest> {
  void SetUp() override {
    // The store is the sample in the source tree, shared by every run, hence --read-only. The link
    // and both logs go into the test's own folder.
    sim.start({buildDir() + "/zebsim", "--store", std::string(LINK_SOURCE_DIR) + "/src/sim/sample",
               "--read-only", "--link", dir + "/com1", "--log", dir + "/wire.log"},
              dir + "/zebsim.out");
    // The program under test is given com1 as its port, so the link has to exist before a test
    // body starts. A fatal failure here makes gtest skip the body, and zebsim's output is shown as
    // the reason.
    ASSERT_TRUE(waitForPath(dir + "/com1")) << readFile(dir + "/zebsim.out");
  }
  void TearDown() override { sim.stop(); }

  ScratchDir scratch;  ///< removed last, after zebsim has ended
  // Initialised from scratch, so it has to stay declared after it.
  std::string dir = scratch.path();
  BackgroundProcess sim;
  PtySession program;
};

// Receives all twelve points of JOB12 without a listing, then reads the trace after the program
// has ended. The fixed dialogue is matched in order, and the positions found then mark off the
// point lines for a count of their own.
TEST_P(TraceE2eTest, ATraceOfACoordinateReceiveHoldsBothSidesInOrder) {
  program.start({buildDir() + "/" + GetParam().name, "--trace", dir + "/trace.log", dir + "/com1",
                 "--printer", dir + "/printed.txt"},
                dir);
  ASSERT_TRUE(program.expect("COMM port = com1 (" + dir + "/com1)")) << program.output();
  program.send("y");
  ASSERT_TRUE(program.expect("Touch any key when ready."));
  program.send(" ");
  ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();
  program.send("2");
  ASSERT_TRUE(program.expect("Enter HP-71 source coordinate file (default = JOB12) > "))
      << program.output();
  // A bare Enter takes the default named in the prompt, here JOB12; the two point questions below
  // are answered the same way, giving 1 to 12.
  program.send("\r");
  ASSERT_TRUE(program.expect(GetParam().destinationPrompt)) << program.output();
  program.send("got.dat\r");
  ASSERT_TRUE(program.expect("Do you wish to print a listing of the transferred points? (Y/N)"));
  program.send("n");
  ASSERT_TRUE(program.expect("Enter first point to transfer (default = 1) > "));
  program.send("\r");
  ASSERT_TRUE(program.expect("Enter last point to transfer (default = 12) > "));
  program.send("\r");
  ASSERT_TRUE(program.expect("Do you wish to transfer more? (Y/N)", 60)) << program.output();
  program.send("n");
  ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();
  program.send("\x1b");
  EXPECT_EQ(0, program.wait());

  std::vector<std::string> lines = traceLines(readFile(dir + "/trace.log"));
  // The dialogue in order; the point lines are checked apart.
  const std::vector<std::string> dialogue = {
      "note  opened " + dir +
          "/com1: 2400 bit/s, 8 data bits, no parity, 1 stop bit, no flow control",
      "PC>71 1\\r\\n",
      "71>PC JOB12\\r\\n",
      "71>PC  12\\r\\n",
      "71>PC  16\\r\\n",
      "71>PC NOTES\\r\\n",
      "PC>71 6\\r\\n",
      "71>PC FIRST POINT?\\r\\n",
      "PC>71  1\\r\\n",
      "71>PC LAST POINT?\\r\\n",
      "PC>71  12\\r\\n",
      "71>PC ?\\r\\n",
      "note  abort sequence (ESC), exit status 0",
      "PC>71 7\\r\\n",
      "note  closed " + dir + "/com1",
  };
  // `at` moves only forward, so each dialogue line must come after the one before it, and `at++`
  // keeps one trace line from matching twice. Lines that are not in the dialogue are skipped.
  // `found` keeps the position of each match under the same index as in `dialogue`.
  size_t at = 0;
  std::vector<size_t> found;
  for (const std::string& line : dialogue) {
    while (at < lines.size() && lines[at] != line) ++at;
    // When the search runs off the end, `at` equals the size; stopping here also keeps that
    // position out of `found`.
    ASSERT_LT(at, lines.size()) << "missing or out of order: " << line << "\n"
                                << readFile(dir + "/trace.log");
    found.push_back(at++);
  }
  // Twelve points of five lines each between the last point asked for and
  // the end of the stream, and nothing else there.
  ASSERT_EQ(found[10] + 1 + 12 * 5, found[11]) << readFile(dir + "/trace.log");
  EXPECT_EQ("71>PC 1\\r\\n", lines[found[10] + 1]);
  EXPECT_EQ("71>PC 5000.1234\\r\\n", lines[found[10] + 2]);
  EXPECT_EQ("71>PC BACK OF WALK\\r\\n", lines[found[11] - 1]);
  // A position of 0 means the line starts with the prefix, so nothing from the PC and no note may
  // stand among the sixty point lines.
  for (size_t i = found[10] + 1; i < found[11]; ++i) EXPECT_EQ(0u, lines[i].find("71>PC ")) << i;
}

// Goes through a receive with a listing, one refused answer and a range shorter than the default.
// The trace must then hold a note for each step, in order with chosen lines of the cable.
TEST_P(TraceE2eTest, ATraceOfAReceiveWithPrintingTellsSupportWhatTheOperatorDidAndSaw) {
  program.start({buildDir() + "/" + GetParam().name, "--trace", dir + "/trace.log", dir + "/com1",
                 "--printer", dir + "/printed.txt"},
                dir);
  ASSERT_TRUE(program.expect("Okay? (Y/N)")) << program.output();
  program.send("y");
  ASSERT_TRUE(program.expect("Touch any key when ready."));
  program.send(" ");
  ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();
  program.send("2");
  ASSERT_TRUE(program.expect("Enter HP-71 source coordinate file (default = JOB12) > "))
      << program.output();
  program.send("\r");
  ASSERT_TRUE(program.expect(GetParam().destinationPrompt)) << program.output();
  // Typed in lower case, but the events below look for JOB3.DAT: the trace gives the name as typed
  // and then the name of the file used.
  program.send("job3.dat\r");
  ASSERT_TRUE(program.expect("Do you wish to print a listing of the transferred points? (Y/N)"));
  program.send("y");
  ASSERT_TRUE(program.expect("Enter first point to transfer (default = 1) > "));
  program.send("0\r");  // refused: the range message is shown
  ASSERT_TRUE(program.expect("First point must be between 1 and 12."));
  // The refused 0 leaves the same question open, so this Enter answers it with the default 1. The
  // trace must show both answers, "0" and "".
  program.send("\r");
  ASSERT_TRUE(program.expect("Enter last point to transfer (default = 12) > "));
  // Points 1 to 3 are asked for, which is where the summary's "3 points, 1 to 3" comes from.
  program.send("3\r");
  ASSERT_TRUE(program.expect("Do you wish to transfer more? (Y/N)", 60)) << program.output();
  program.send("n");
  ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();
  program.send("\x1b");
  EXPECT_EQ(0, program.wait());
  ASSERT_NE(std::string::npos, readFile(dir + "/printed.txt").find("End of file"));

  const std::string trace = readFile(dir + "/trace.log");
  std::vector<std::string> lines = traceLines(trace);
  // lines[1] is read next, so the test must stop here if the trace is shorter than two lines.
  ASSERT_GE(lines.size(), 2u) << trace;
  // The start with the local clock's offset from UTC: "+0100" or "-0500".
  const std::string started = lines[1];
  ASSERT_EQ(0u, started.find("note  started 20")) << started;
  // The sample date only supplies the length, 39 characters. "note  started " takes 14, the date
  // 10, a space, the time 8 and a space, which puts the offset's sign at index 34. Checking the
  // length first keeps started[34] in range.
  ASSERT_EQ(strlen("note  started 2026-12-25 08:21:03 +0100"), started.size()) << started;
  EXPECT_TRUE(started[34] == '+' || started[34] == '-') << started;

  const std::string prompt = GetParam().destinationPrompt;
  // One line for each thing the operator did or was told, in order, among
  // the lines of the cable.
  const std::vector<std::string> events = {
      "note  answered Y at \"COMM port = com1\"",
      "note  a key at \"Touch any key when ready.\"",
      "note  menu: 2 - Receive coordinates from HP-71",
      "note  typed \"\" at \"Enter HP-71 source coordinate file (default = JOB12) > \"",
      "note  typed \"job3.dat\" at \"" + prompt + "\"",
      "note  PC file JOB3.DAT is " + std::filesystem::path(dir).string() + "/JOB3.DAT",
      "note  answered Y at \"Do you wish to print a listing of the transferred points? (Y/N)\"",
      "note  typed \"0\" at \"Enter first point to transfer (default = 1) > \"",
      "note  screen: First point must be between 1 and 12.",
      "note  typed \"\" at \"Enter first point to transfer (default = 1) > \"",
      "note  typed \"3\" at \"Enter last point to transfer (default = 12) > \"",
      "PC>71 6\\r\\n",
      "71>PC ?\\r\\n",
      "note  summary: 3 points, 1 to 3, stored in JOB3.DAT.",
      "note  answered N at \"Do you wish to transfer more? (Y/N)\"",
      "note  printing: the printer took every document",
      "note  ESC at the menu",
      "note  abort sequence (ESC), exit status 0",
      "PC>71 7\\r\\n",
  };
  // The same forward search as in the first test, but other lines may stand between two events.
  // Only the order is checked here, not the distance.
  size_t at = 0;
  for (const std::string& event : events) {
    while (at < lines.size() && lines[at] != event) ++at;
    // Fatal, because after a miss `at` is at the end and every later event would fail as well.
    ASSERT_LT(at, lines.size()) << "missing or out of order: " << event << "\n" << trace;
    ++at;
  }
}

// SIGKILL cannot be caught, so the program has no chance to write anything on its way out. What
// the file holds must have been written while the program was running.
TEST_P(TraceE2eTest, ATraceIsWrittenAsItGoesAndSurvivesAKill) {
  program.start({buildDir() + "/" + GetParam().name, "--trace", dir + "/trace.log", dir + "/com1"},
                dir);
  ASSERT_TRUE(program.expect("Okay? (Y/N)")) << program.output();
  program.kill(SIGKILL);
  // A death by signal is reported as 128 plus the signal's number, so SIGKILL, 9, gives 137.
  EXPECT_EQ(128 + SIGKILL, program.wait());
  std::vector<std::string> lines = traceLines(readFile(dir + "/trace.log"));
  // Exactly four lines are expected, so a "closed" note would fail the test. The check is fatal
  // because lines[0] to lines[3] are read below.
  ASSERT_EQ(4u, lines.size()) << readFile(dir + "/trace.log");
  EXPECT_EQ(0u, lines[0].find("note  trace begins ")) << lines[0];
  EXPECT_EQ(0u, lines[1].find("note  started ")) << lines[1];
  // The value of com2 is left out of the comparison: the line is cut just after its last space.
  // "…, com2 = X" becomes "…, com2 = ", which is how the expected text ends.
  EXPECT_EQ("note  " + std::string(GetParam().name) + " " LINK_VERSION ", com1 = " + dir +
                "/com1, com2 = ",
            lines[2].substr(0, lines[2].rfind(' ') + 1));
  EXPECT_EQ(0u, lines[3].find("note  opened " + dir + "/com1: ")) << lines[3];
}

TEST_P(TraceE2eTest, ATraceThatCannotBeOpenedStopsTheProgramBeforeTheTerminalIsTouched) {
  // no-folder is never created, so opening the trace fails with "No such file or directory".
  program.start(
      {buildDir() + "/" + GetParam().name, "--trace", dir + "/no-folder/trace.log", dir + "/com1"},
      dir);
  EXPECT_EQ(1, program.wait());
  EXPECT_EQ(std::string(GetParam().name) + ": cannot open the trace file " + dir +
                "/no-folder/trace.log: No such file or directory\r\n",
            program.output());
  EXPECT_TRUE(program.terminalAsFound()) << "terminal settings changed";
  // An empty wire log shows that the program gave up before it sent a byte to the HP-71's side.
  EXPECT_EQ("", readFile(dir + "/wire.log"));
}

TEST_P(TraceE2eTest, ATraceOnTheProgramsOwnTerminalIsRefusedBeforeTheTerminalIsTouched) {
  // A link to the terminal as well as the terminal's usual names.
  ASSERT_EQ(0, symlink("/dev/fd/0", (dir + "/screen.trace").c_str()));
  // /dev/fd/0 is resolved by the process that opens it. Inside the program the link therefore
  // leads to its own standard input, which is the session's terminal, although the name looks like
  // a plain file in the folder.
  for (const std::string& named :
       std::vector<std::string>{"/dev/tty", "/dev/stdout", "/dev/stderr", dir + "/screen.trace"}) {
    SCOPED_TRACE(named);
    // Each name needs a run of its own, so each gets a new session; the fixture's `program` stays
    // unused.
    PtySession p;
    p.start({buildDir() + "/" + GetParam().name, "--trace", named, dir + "/com1"}, dir);
    // A refused name ends with status 2, while a trace file that fails to open ends with 1.
    EXPECT_EQ(2, p.wait(10));
    EXPECT_EQ(std::string(GetParam().name) + ": the trace cannot go to " + named +
                  ": it is this program's terminal. Name a file (--trace FILE).\r\n",
              p.output());
    EXPECT_TRUE(p.terminalAsFound()) << "terminal settings changed";
  }
  EXPECT_EQ("", readFile(dir + "/wire.log"));
}

// /dev/full opens normally and fails each write with "No space left on device". The failure
// therefore comes once the program is running, and a text receive must still work after it.
TEST_P(TraceE2eTest, ATraceThatCannotBeWrittenIsToldOnceAndTheProgramGoesOn) {
  struct stat st;
  if (stat("/dev/full", &st) != 0) GTEST_SKIP() << "no /dev/full";
  program.start({buildDir() + "/" + GetParam().name, "--trace", "/dev/full", dir + "/com1"}, dir);
  ASSERT_EQ("", signOn(program)) << program.output();
  const std::string told =
      "The trace cannot be written (/dev/full: No space left on device); the transfers go on "
      "without it.";
  program.send("4");
  ASSERT_TRUE(program.expect("Enter HP-71 text file (default = NOTES) > ")) << program.output();
  program.send("\r");
  ASSERT_TRUE(program.expect("Enter destination file name > ")) << program.output();
  program.send("notes.txt\r");
  ASSERT_TRUE(program.expect("Do you wish to print this file? (Y/N)")) << program.output();
  program.send("n");
  ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();
  program.send("\x1b");
  EXPECT_EQ(0, program.wait());
  const std::string& out = program.output();
  EXPECT_NE(std::string::npos, out.find(told)) << out;
  // First and last position agree only when the text occurs once. If it were missing, both would
  // be npos and agree too, which is why its presence is checked first.
  EXPECT_EQ(out.find(told), out.rfind(told)) << "told more than once";
  // Below the cleared screen at the end.
  EXPECT_NE(std::string::npos,
            out.rfind(std::string(GetParam().name) +
                      ": the trace is incomplete: /dev/full: No space left on device\r\n"))
      << out;
  EXPECT_NE("", readFile(dir + "/NOTES.TXT"));
}

// Opening a FIFO for writing normally blocks until a reader opens it, or fails at once in
// non-blocking mode. The program has to sign on with no reader there and keep its first lines for
// one that comes later.
TEST_P(TraceE2eTest, ATraceToAPipeWithoutAReaderNeitherHangsStartUpNorLosesTheStart) {
  const std::string fifo = dir + "/trace.fifo";
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  program.start({buildDir() + "/" + GetParam().name, "--trace", fifo, dir + "/com1"}, dir);
  ASSERT_EQ("", signOn(program)) << program.output();
  // A reader that comes late finds the trace from its start.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  program.send("\x1b");
  // The program has to end before the pipe is read. The reader is non-blocking, so with a writer
  // still there an empty pipe would give -1 and end the loop below early; after the exit, read
  // gives the rest and then 0.
  EXPECT_EQ(0, program.wait());
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(reader, buf, sizeof buf)) > 0;) text.append(buf, n);
  close(reader);
  std::vector<std::string> lines = traceLines(text);
  ASSERT_GE(lines.size(), 3u) << text;
  EXPECT_EQ(0u, lines[0].find("note  trace begins ")) << text;
  EXPECT_EQ("note  closed " + dir + "/com1", lines.back()) << text;
}

TEST_P(TraceE2eTest, TheTraceFileIsNeverOfferedForDeletion) {
  program.start({buildDir() + "/" + GetParam().name, "--trace", dir + "/trace.log", dir + "/com1"},
                dir);
  ASSERT_EQ("", signOn(program)) << program.output();
  // The message names the file in capitals although it was opened as trace.log, so the program has
  // to recognise it despite the difference in case.
  const std::string told = "TRACE.LOG is the trace file of this run (--trace). Type another name.";
  // A text receive, then a coordinate receive, both given the trace's name.
  struct Step {
    const char* key;
    const char* hp71Prompt;
    std::string pcPrompt;
  } steps[] = {
      {"4", "Enter HP-71 text file (default = NOTES) > ", "Enter destination file name > "},
      {"2", "Enter HP-71 source coordinate file (default = JOB12) > ",
       GetParam().destinationPrompt},
  };
  // Each pass gives the trace's name, expects the refusal and the same question again, and leaves
  // with an empty answer, so that the next pass starts from the menu.
  for (const Step& step : steps) {
    program.send(step.key);
    ASSERT_TRUE(program.expect(step.hp71Prompt)) << program.output();
    program.send("\r");
    ASSERT_TRUE(program.expect(step.pcPrompt)) << program.output();
    program.send("trace.log\r");
    ASSERT_TRUE(program.expect(told + "\r\n\r\n")) << program.output();
    ASSERT_TRUE(program.expect(step.pcPrompt)) << program.output();
    program.send("\r");  // back to the menu
    ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();
  }
  program.send("\x1b");
  EXPECT_EQ(0, program.wait());
  EXPECT_EQ(std::string::npos, program.output().find("already exists")) << program.output();
  std::vector<std::string> lines = traceLines(readFile(dir + "/trace.log"));
  ASSERT_FALSE(lines.empty());
  // The opening line is still first and the closing note last, so neither receive wrote over the
  // trace.
  EXPECT_EQ(0u, lines[0].find("note  trace begins ")) << "the trace was replaced";
  EXPECT_EQ("note  closed " + dir + "/com1", lines.back());
}

/// A store of `points` points with descriptions, for long streams.
std::string bigStore(const std::string& dir, int points) {
  std::string store = dir + "/store";
  std::filesystem::create_directory(store);
  std::string coord = "16\n";
  // Points are numbered from 1 without gaps and share the same values, so only the number tells
  // them apart.
  for (int n = 1; n <= points; ++n)
    coord += std::to_string(n) + ",5000.1234,3000.5000,101.250,IRON PIN\n";
  writeFile(store + "/BIG.coord", coord);
  // The status file names BIG as the current coordinate file, which is why the program later
  // offers "default = BIG".
  writeFile(store + "/status", "coord BIG\ntext NOTES\n");
  return store;
}

// Needs a store of its own instead of the sample, so it does without the fixture and loops over
// both programs itself. The pipe is left unread during a long receive and drained afterwards. The
// transfer must be complete, and the gap in the trace must be marked.
TEST(TraceReaderE2eTest, AReaderThatNeverReadsCostsTraceLinesNeverTheTransfer) {
  for (const ProgramUnderTest& p : kBothPrograms) {
    SCOPED_TRACE(p.name);
    ScratchDir scratch;
    std::string dir = scratch.path();
    BackgroundProcess sim;
    // Over 1 MB of trace: far more than a pipe and the trace's backlog hold.
    const int kPoints = 12000;
    // 12000 points of five lines each make 60000 trace lines for the points alone.
    sim.start({buildDir() + "/zebsim", "--store", bigStore(dir, kPoints), "--read-only", "--link",
               dir + "/com1", "--log", dir + "/wire.log"},
              dir + "/zebsim.out");
    ASSERT_TRUE(waitForPath(dir + "/com1")) << readFile(dir + "/zebsim.out");
    const std::string fifo = dir + "/trace.fifo";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    // Opened before the program starts, so the trace has a reader from the beginning; nothing is
    // read from it until the transfer is over.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    PtySession program;
    program.start({buildDir() + "/" + p.name, "--trace", fifo, dir + "/com1"}, dir);
    ASSERT_EQ("", signOn(program)) << program.output();
    program.send("2");
    ASSERT_TRUE(program.expect("Enter HP-71 source coordinate file (default = BIG) > "))
        << program.output();
    program.send("\r");
    ASSERT_TRUE(program.expect(p.destinationPrompt)) << program.output();
    program.send("big.dat\r");
    ASSERT_TRUE(program.expect("Do you wish to print a listing of the transferred points? (Y/N)"));
    program.send("n");
    ASSERT_TRUE(program.expect("Enter first point to transfer (default = 1) > "));
    program.send("\r");
    ASSERT_TRUE(program.expect(
        "Enter last point to transfer (default = " + std::to_string(kPoints) + ") > "));
    program.send("\r");
    // The trace has stopped being read long before the stream ends.
    ASSERT_TRUE(program.expect("Do you wish to transfer more? (Y/N)", 60))
        << program.output().substr(program.output().size() - 500);
    // The reader comes back for the rest of the run.
    std::atomic<bool> ended{false};
    // Filled by the drain thread alone and read here only after join(), so it needs no lock.
    std::string text;
    // Reading goes on in a thread of its own because this one still has to work the program's last
    // prompts while the trace is being written.
    std::thread drain([&] {
      char buf[65536];
      for (;;) {
        ssize_t n = read(reader, buf, sizeof buf);
        if (n > 0) {
          text.append(buf, static_cast<size_t>(n));
        } else if (n == 0 && ended) {
          // A read of 0 means the pipe is empty and has no writer. It counts as the end only once
          // `ended` is set, after the program has exited.
          return;
        } else {
          // The pipe is empty for now. The wait is limited to 50 ms so that the loop comes round
          // and sees `ended` even if no more data arrives.
          pollfd pf = {reader, POLLIN, 0};
          poll(&pf, 1, 50);
        }
      }
    });
    program.send("n");
    EXPECT_TRUE(program.expect("<ESC> = EXIT")) << program.output();
    program.send("\x1b");
    EXPECT_EQ(0, program.wait());
    ended = true;
    drain.join();
    close(reader);
    // zebsim writes this log in its own time, so the test waits for the closing 7 to appear
    // instead of reading the file once.
    EXPECT_NE(std::string::npos, readFileOnceItHolds(dir + "/wire.log", "7\r\n").rfind("7\r\n"));
    if (p.fixed) {
      // After the first five characters come the 12000 points, padded to six columns, and a 1
      // padded to five, each followed by a comma: 13 characters in all.
      EXPECT_EQ(" 12000,    1,", readFile(dir + "/BIG.DAT").substr(5, 13));
    }
    // Whole lines, and a note where lines are missing.
    EXPECT_EQ('\n', text.back());
    EXPECT_NE(std::string::npos,
              text.find(" trace lines dropped here: the trace file took nothing for "))
        << text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
    // The loss must be told on the terminal too, not just inside the trace.
    EXPECT_NE(std::string::npos,
              program.output().find(std::string(p.name) + ": the trace is incomplete: "))
        << program.output().substr(program.output().size() - 500);
    // Stops zebsim while its folder still exists; `scratch` is destroyed at the end of each pass.
    sim.stop();
  }
}

// Runs every TEST_P above once for each entry of kBothPrograms, with programName supplying the
// suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(BothPrograms, TraceE2eTest, testing::ValuesIn(kBothPrograms), programName);

}  // namespace
