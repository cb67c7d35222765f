/*
 * Runs the printer against real shell commands, files and signals, and compares the bytes that
 * come out. Each test that prints works in a scratch directory, where commands with relative names
 * leave their files and undeliverable documents turn up as PRINT001.TXT and so on. Tests that need
 * the destructor's work put the printer in an inner block and look at the results after it. Some
 * tests change state of the whole process (PATH, descriptor 2, signal handling).
 */
#include "platform/posix/posix_printer.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/posix/stop_signals.h"
#include "testing/scratch_dir.h"

namespace {

// One whole line, then text without a line end, then the form feed: "two" comes out as
// "two\r\nx\f".
void printDocument(Printer& p, const std::string& line) {
  p.printLine(line);
  p.print("x");
  p.formFeed();
}

TEST(PosixPrinterTest, WithoutAPrinterNamedDocumentsGoToLp) {
  EXPECT_EQ("|lp", defaultPrinterDestination());
}

TEST(PosixPrinterTest, DocumentsAreAppendedToAFile) {
  ScratchDir dir;
  {
    PosixPrinter p(dir.path() + "/printed.txt");
    printDocument(p, std::string(81, 'a'));
    // The 81st character wraps onto a line of its own. The file is read while the printer still
    // exists, which shows that the form feed delivers the document and not the destructor.
    EXPECT_EQ(std::string(80, 'a') + "\r\na\r\nx\f", dir.read("printed.txt"));
    printDocument(p, "two");
    EXPECT_EQ("", p.takeNotice());
  }
  EXPECT_EQ(std::string(80, 'a') + "\r\na\r\nx\ftwo\r\nx\f", dir.read("printed.txt"));
}

TEST(PosixPrinterTest, EachDocumentIsOneJobOfTheCommand) {
  ScratchDir dir;
  // $$ is the process id of the shell, so each job writes a file of its own; two documents in one
  // job would leave only one file.
  PosixPrinter p("|cat > job-$$.txt; echo printed");
  printDocument(p, "one");
  printDocument(p, "two");
  EXPECT_EQ("", p.takeNotice());
  std::vector<std::string> jobs;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    jobs.push_back(dir.read(e.path().filename().string()));
  // Neither the directory order nor the process ids say which job came first.
  std::sort(jobs.begin(), jobs.end());
  EXPECT_EQ((std::vector<std::string>{"one\r\nx\f", "two\r\nx\f"}), jobs);
}

TEST(PosixPrinterTest, TheTitleGoesToLpAndLprAndIsDollarOneForAnyCommand) {
  struct Case {
    const char* command;
    const char* run;
  } cases[] = {
      {"lp", "lp -t \"$1\""},
      {"lp -d cups-pdf", "lp -d cups-pdf -t \"$1\""},
      {"  lp\t-d office", "  lp\t-d office -t \"$1\""},
      {"lp -t mine", "lp -t mine"},  // the operator's own title stands
      {"lpr", "lpr -J \"$1\""},
      {"lpr -T mine", "lpr -T mine"},
      {"lpq", "lpq"},
      {"cat > out.txt", "cat > out.txt"},
      {"print-it \"$1\"", "print-it \"$1\""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run, PosixPrinter::titledCommand(c.command)) << c.command;
}

TEST(PosixPrinterTest, EachDocumentIsOneLpJobWithItsTitle) {
  // A stand-in for lp that writes down its arguments and what it was given.
  ScratchDir dir;
  std::filesystem::create_directories(dir.path() + "/bin");
  // $0 is the path under which the shell found the script, so the log lands beside it as
  // bin/lp.calls. Each argument is followed by a bar, which would show a title split at its
  // blanks.
  dir.write("bin/lp", "#!/bin/sh\nprintf '%s|' \"$@\" >> \"$0.calls\"; cat >> \"$0.calls\"\n");
  ASSERT_EQ(0, chmod((dir.path() + "/bin/lp").c_str(), 0755));
  const char* oldPath = getenv("PATH");
  std::string savedPath = oldPath ? oldPath : "";
  setenv("PATH", (dir.path() + "/bin:" + savedPath).c_str(), 1);
  {
    PosixPrinter p("|lp");
    p.setTitle("NOTES.TXT");
    printDocument(p, "one");
    p.setTitle("JOB12.CRD - received points");
    printDocument(p, "two");
    printDocument(p, "three");  // no title of its own
    EXPECT_EQ("", p.takeNotice());
  }
  setenv("PATH", savedPath.c_str(), 1);
  EXPECT_EQ(
      "-t|NOTES.TXT|one\r\nx\f"
      "-t|JOB12.CRD - received points|two\r\nx\f"
      "-t|printed document|three\r\nx\f",
      dir.read("bin/lp.calls"));
}

TEST(PosixPrinterTest, TheCommandDoesNotInheritTheProgramsIgnoredSigpipe) {
  ScratchDir dir;
  signal(SIGPIPE, SIG_IGN);  // as the program runs
  PosixPrinter p("|grep SigIgn /proc/self/status > ignored.txt");
  printDocument(p, "one");
  std::string line = dir.read("ignored.txt");
  ASSERT_EQ(0u, line.find("SigIgn:")) << line;
  // SigIgn is a hexadecimal mask in which signal n has bit n - 1: SIGPIPE, 13 on Linux, would show
  // as 0x1000. substr(7) skips "SigIgn:", and stoull passes over the tab after it.
  unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
  EXPECT_EQ(0u, mask & (1ull << (SIGPIPE - 1))) << line;
}

TEST(PosixPrinterTest, LargeDocumentsPassThroughTheSpoolWhole) {
  ScratchDir dir;
  std::string expected;
  {
    PosixPrinter p("|cat > big.txt");
    // The lines come to 228,890 bytes: 88,890 digits and 7 other bytes for each of the 20,000
    // lines.
    for (int i = 0; i < 20000; ++i) {
      std::string line = "LINE " + std::to_string(i);
      p.printLine(line);
      expected += line + "\r\n";
    }
    p.formFeed();
  }
  EXPECT_EQ(expected + "\f", dir.read("big.txt"));
}

TEST(PosixPrinterTest, FailedDocumentsAreKeptAndToldOnce) {
  struct Case {
    std::string destination;
    std::string said;
  } cases[] = {
      {"|no-such-print-command-here", ""},  // the shell's own words
      {"|  ", "The printer failed: no print command given."},
      {"|cat > /dev/null; exit 3",
       "The printer failed: \"cat > /dev/null; exit 3\" ended with exit status 3."},
      {"|echo no default destination >&2; exit 1", "The printer failed: no default destination."},
      // lp ends its words with a full stop of its own: no second one.
      {"|echo 'lp: Error - No default destination.' >&2; exit 1",
       "The printer failed: lp: Error - No default destination."},
      {"/no/such/dir/printed.txt",
       "The printer failed: /no/such/dir/printed.txt: No such file or directory."},
      {"/dev/full", "The printer failed: /dev/full: No space left on device."},
  };
  for (const Case& c : cases) {
    // Not every system has /dev/full, a device on which each write fails for lack of space.
    if (c.destination == "/dev/full" && access("/dev/full", W_OK) != 0) continue;
    ScratchDir dir;
    PosixPrinter p(c.destination);
    printDocument(p, "one");
    std::string notice = p.takeNotice();
    if (c.said.empty()) {
      // The wording around "not found" differs between shells, so only the parts they share are
      // checked.
      EXPECT_EQ(0u, notice.find("The printer failed: ")) << notice;
      EXPECT_THAT(notice, testing::HasSubstr("no-such-print-command-here: "));
      EXPECT_THAT(notice, testing::HasSubstr("not found"));
    } else {
      EXPECT_EQ(c.said + "\nThe document is kept in PRINT001.TXT.", notice) << c.destination;
    }
    EXPECT_EQ("", p.takeNotice());
    EXPECT_EQ("one\r\nx\f", dir.read("PRINT001.TXT"));
    printDocument(p, "two");
    // The second document takes the next free number and leaves the first alone. Each case has a
    // fresh directory, so the numbers start again at 001.
    EXPECT_EQ("two\r\nx\f", dir.read("PRINT002.TXT"));
  }
}

TEST(PosixPrinterTest, ACommandThatDoesNotEndDoesNotHoldTheProgram) {
  ScratchDir dir;
  // The command takes 2 seconds but is waited for only 0.1, so the wait has to run out.
  PosixPrinter p("|sleep 2", 0.1);
  printDocument(p, "one");
  EXPECT_EQ(
      "The printer failed: \"sleep 2\" has not finished.\nThe document is kept in PRINT001.TXT.\n"
      "The print command goes on: the document may still come out.",
      p.takeNotice());
}

TEST(PosixPrinterTest, TheOperatorOrAStopSignalEndsTheWaitForTheCommandAtOnce) {
  std::string err;
  // Must come before the first raise: by default SIGTERM and SIGUSR1 would end the test program
  // itself.
  ASSERT_TRUE(installStopSignals(&err)) << err;
  struct Case {
    bool operatorOut;
    int signal;
  } cases[] = {{true, 0}, {false, SIGTERM}, {false, SIGUSR1}};
  for (const Case& c : cases) {
    ScratchDir dir;
    // exec keeps the shell's process id, so cmd.pid names the sleep and the kill at the end
    // reaches it.
    const std::string command = "echo $$ > cmd.pid; exec sleep 60";
    const std::string notice = "The printer failed: \"" + command +
                               "\" has not finished.\nThe document is kept in PRINT001.TXT.\n"
                               "The print command goes on: the document may still come out.";
    // The notice at the end goes straight to descriptor 2, so the descriptor itself is redirected
    // and a copy is kept to put back.
    int savedStderr = dup(2);
    int told = open((dir.path() + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(told, 0);
    dup2(told, 2);
    {
      PosixPrinter p("|" + command, 60);
      int asked = 0;
      p.setOperatorWantsOut([&] {
        // The file can exist before the id is in it; the newline shows that the id is complete.
        if (dir.read("cmd.pid").find('\n') == std::string::npos) return false;  // not yet running
        ++asked;
        if (c.signal != 0) raise(c.signal);
        return c.operatorOut;
      });
      printDocument(p, "one");
      // One question must be enough. The operator's yes ends the loop directly; after a raise the
      // answer is no, but on the next round the pending signal ends the loop before the operator
      // is asked again.
      EXPECT_EQ(1, asked) << c.signal;
      // The operator is told on a screen; after a stop signal, which ends the
      // program, on standard error once the printer ends.
      EXPECT_EQ(c.operatorOut ? notice : "", p.takeNotice()) << c.signal;
      EXPECT_EQ("", dir.read("stderr.txt"));
    }
    // Put back only after the block, because the printer's destructor is what writes the notice
    // after a stop signal.
    dup2(savedStderr, 2);
    close(savedStderr);
    close(told);
    EXPECT_EQ(c.operatorOut ? "" : notice + "\n", dir.read("stderr.txt")) << c.signal;
    EXPECT_EQ("one\r\nx\f", dir.read("PRINT001.TXT"));
    EXPECT_EQ(c.signal, pendingStopSignal());
    // The pending signal belongs to the whole process and would cut short the wait of the next
    // case.
    clearStopSignal();
    kill(std::stoi(dir.read("cmd.pid")), SIGKILL);
  }
}

TEST(PosixPrinterTest, AWaitForTheCommandThatLastsShowsOneLineSayingWhatItWaitsFor) {
  ScratchDir dir;
  const std::string command = "echo $$ > cmd.pid; exec sleep 60";
  // The limit of 1 second has to lie above kWaitShownSeconds (0.5), or the wait would end before
  // the line is due.
  PosixPrinter p("|" + command, 1);  // gives up after a second
  std::vector<std::string> shown;
  p.setShowWait([&](const std::string& line) { shown.push_back(line); });
  printDocument(p, "one");
  EXPECT_EQ(std::vector<std::string>{"Waiting for the printer: \"" + command +
                                     "\" has not finished. ESC ends the wait."},
            shown);
  EXPECT_NE("", p.takeNotice());
  kill(std::stoi(dir.read("cmd.pid")), SIGKILL);

  // A command that ends at once shows nothing.
  shown.clear();
  // Uses the default limit of 30 seconds, so a missing line here comes from the command ending
  // early and not from a wait that was cut off.
  PosixPrinter quick("|cat > printed.txt");
  quick.setShowWait([&](const std::string& line) { shown.push_back(line); });
  printDocument(quick, "two");
  EXPECT_TRUE(shown.empty());
}

TEST(PosixPrinterTest, ADocumentWithoutItsFormFeedIsPrintedAtTheEnd) {
  ScratchDir dir;
  {
    PosixPrinter p(dir.path() + "/printed.txt");
    // No formFeed() follows: the destructor ends the document, and the \f expected below comes
    // from there.
    p.printLine("cut short");
  }
  EXPECT_EQ("cut short\r\n\f", dir.read("printed.txt"));
}

TEST(PosixPrinterTest, ADocumentCutShortThatCannotBePrintedIsKeptAndToldOnStandardError) {
  ScratchDir dir;
  int savedStderr = dup(2);
  int told = open((dir.path() + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(told, 0);
  dup2(told, 2);
  {
    // The command fails without a word and without reading its input, so the whole document must
    // come from the spool.
    PosixPrinter p("|exit 3");
    p.printLine("cut short");
  }
  dup2(savedStderr, 2);
  close(savedStderr);
  close(told);
  EXPECT_EQ("cut short\r\n\f", dir.read("PRINT001.TXT"));
  EXPECT_THAT(dir.read("stderr.txt"), testing::HasSubstr("The document is kept in PRINT001.TXT."));
}

}  // namespace
