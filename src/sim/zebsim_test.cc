// Runs the real zebsim and talks to it through its pseudo-terminal, as the PC
// program does through its serial port.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/system_clock.h"
#include "sim/sim_options.h"
#include "testing/file_bytes.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"
#include "testing/test_pty.h"
#include "testing/zebsim_process.h"

namespace fs = std::filesystem;

namespace {

std::string zebsimPath() { return getenv("LINK_BUILD_DIR") ? buildDir() + "/zebsim" : ""; }

std::string readLines(int fd, int lines) { return receiveLinesFrom(fd, lines, 5); }

int openPort(const std::string& path) { return openRawTerminal(path, true); }

/// A store folder with a coordinate and a text file, in a scratch folder
/// that also takes zebsim's link and log.
struct StoreDir {
  StoreDir() {
    scratch.makeDir("store");
    scratch.write("store/status", "coord JOB12\ntext NOTES\n");
    scratch.write("store/JOB12.coord", "16\n1,100,200,10,PIN\n12,110,210,11,NAIL\n");
    scratch.write("store/NOTES.txt", "HELLO\r\n");
  }
  ScratchDir scratch;
  std::string path = scratch.path() + "/store";
};

TEST(ZebsimTest, ServesThePseudoTerminal) {
  if (zebsimPath().empty()) GTEST_SKIP() << "LINK_BUILD_DIR is not set";
  StoreDir store;
  std::string log = store.scratch.path() + "/wire.log";
  std::string link = store.scratch.path() + "/com1";
  ZebsimProcess zebsim;
  ASSERT_TRUE(zebsim.start(
      {"--store", store.path, "--log", log, "--link", link, "--empty-line-ms", "150"}));
  EXPECT_EQ(zebsim.device(), fs::read_symlink(link).string());

  int port = openPort(link);
  ASSERT_GE(port, 0);
  std::string sent = "1\r\n";
  ASSERT_EQ(3, write(port, "1\r\n", 3));
  EXPECT_EQ("JOB12\r\n 12\r\n 16\r\nNOTES\r\n", readLines(port, 4));

  // A text file goes up; its data lines come without line ends, one of them
  // empty (no byte at all).
  struct Step {
    std::string bytes, reply;
  } steps[] = {
      {"8\r\n\r", "FILE NAME?\r\n"}, {"MEMO\r\n\r", "+\r\n"}, {" 9\r\n\r", "NEXT LINE?\r\n"},
      {"AB", "NEXT LINE?\r\n"},      {"", "NEXT LINE?\r\n"},  {"C\x1b\xff", "NEXT LINE?\r\n"},
  };
  for (const Step& step : steps) {
    SystemClock().sleepFor(0.1);  // the PC's pacing
    ASSERT_EQ(static_cast<ssize_t>(step.bytes.size()),
              write(port, step.bytes.data(), step.bytes.size()));
    sent += step.bytes;
    EXPECT_EQ(step.reply, readLines(port, 1)) << step.bytes;
  }
  ASSERT_EQ(4, write(port, "?\r\n\r", 4));
  sent += "?\r\n\r";
  // zebsim writes the file once the upload has ended, on its own time.
  const std::string memo = "AB\r\n\r\nC\x1b\xff\r\n";
  EXPECT_EQ(memo, readFileOnceItHasAtLeast(store.path + "/MEMO.txt", memo.size(), 5));

  // The PC program closes its port and opens it again: ZEB is still there.
  close(port);
  port = openPort(zebsim.device());
  ASSERT_GE(port, 0);
  ASSERT_EQ(3, write(port, "1\r\n", 3));
  sent += "1\r\n";
  EXPECT_EQ("JOB12\r\n 12\r\n 16\r\nMEMO\r\n", readLines(port, 4));
  close(port);

  EXPECT_EQ(0, zebsim.stop());
  EXPECT_EQ(sent, readFile(log));
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

/// Removes the files when the test ends, however it ends.
struct RemoveAtEnd {
  ~RemoveAtEnd() {
    for (const std::string& path : paths) fs::remove(path);
  }
  std::vector<std::string> paths;
};

/// Waits up to 5 s for `text` to appear in the file at `path`.
bool waitForText(const std::string& path, const std::string& text) {
  return readFileOnceItHolds(path, text, 5).find(text) != std::string::npos;
}

// The trace reads like the PC program's: "PC>71" for what the PC sends,
// "71>PC" for what the HP-71 answers, each line in the order it crossed.
TEST(ZebsimTest, TracesBothDirectionsInOrderBesideTheRawLog) {
  if (zebsimPath().empty()) GTEST_SKIP() << "LINK_BUILD_DIR is not set";
  StoreDir store;
  std::string tracePath = store.path + ".trace";
  std::string logPath = store.path + ".log";
  RemoveAtEnd remove{{tracePath, logPath}};
  std::ofstream(tracePath) << "an older trace\n";
  ZebsimProcess zebsim;
  ASSERT_TRUE(zebsim.start(
      {"--store", store.path, "--trace", tracePath, "--log", logPath, "--garbage-line", "5"}));
  int port = openPort(zebsim.device());
  ASSERT_GE(port, 0);
  ASSERT_EQ(3, write(port, "1\r\n", 3));
  EXPECT_EQ("JOB12\r\n 12\r\n 16\r\nNOTES\r\n", readLines(port, 4));
  ASSERT_EQ(3, write(port, "3\r\n", 3));
  EXPECT_EQ(std::string(kGarbage, kGarbageSize) + "\r\n?\r\n", readLines(port, 2));
  ASSERT_EQ(3, write(port, "7\r\n", 3));
  EXPECT_TRUE(waitForText(tracePath, "ZEB ended"));
  close(port);
  EXPECT_EQ(0, zebsim.stop());

  std::istringstream lines(readFile(tracePath));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ("an older trace", line);
  std::vector<std::string> got;
  long last = 0;
  while (std::getline(lines, line)) {
    ASSERT_GT(line.size(), 15u) << line;
    long ms = std::stol(line.substr(0, 8));
    EXPECT_LE(last, ms) << line;
    last = ms;
    got.push_back(line.substr(9));
  }
  ASSERT_GE(got.size(), 2u) << readFile(tracePath);
  EXPECT_EQ(0u, got[0].find("note  trace begins ")) << got[0];
  EXPECT_EQ(0u, got[1].find("note  zebsim ")) << got[1];
  std::vector<std::string> dialogue(got.begin() + 2, got.end());
  std::vector<std::string> expected = {
      "note  opened the pseudo-terminal " + zebsim.device(),
      "PC>71 1\\r\\n",
      "note  ZEB started on \"1\"",
      "71>PC JOB12\\r\\n",
      "71>PC  12\\r\\n",
      "71>PC  16\\r\\n",
      "71>PC NOTES\\r\\n",
      "PC>71 3\\r\\n",
      "note  fault: garbage bytes sent instead of reply line 5",
      "71>PC \\x00\\x80\\xff\\x1b\\r\\x7f\\n~\\r\\n",
      "71>PC ?\\r\\n",
      "PC>71 7\\r\\n",
      "note  ZEB ended on \"7\"",
      "note  stop signal: zebsim ends",
  };
  EXPECT_EQ(expected, dialogue);
  // The log keeps its raw form.
  EXPECT_EQ("1\r\n3\r\n7\r\n", readFile(logPath));
}

// An HP-71 that stops halfway through a line: the half line reaches the
// trace once the line has been quiet, while zebsim goes on waiting.
TEST(ZebsimTest, TracesAHalfLineOnceQuiet) {
  if (zebsimPath().empty()) GTEST_SKIP() << "LINK_BUILD_DIR is not set";
  StoreDir store;
  std::string tracePath = store.path + ".trace";
  RemoveAtEnd remove{{tracePath}};
  ZebsimProcess zebsim;
  ASSERT_TRUE(zebsim.start({"--store", store.path, "--trace", tracePath, "--cut-line", "2"}));
  int port = openPort(zebsim.device());
  ASSERT_GE(port, 0);
  ASSERT_EQ(3, write(port, "1\r\n", 3));
  EXPECT_TRUE(waitForText(tracePath, "71>PC  1\n")) << readFile(tracePath);
  std::string trace = readFile(tracePath);
  EXPECT_NE(std::string::npos,
            trace.find("note  fault: reply line 2 cut halfway, silent from then on\n"))
      << trace;
  EXPECT_EQ(std::string::npos, trace.find("stop signal")) << trace;
  close(port);
  EXPECT_EQ(0, zebsim.stop());
}

TEST(ZebsimTest, WritesReceivedPointsBackUnlessReadOnly) {
  if (zebsimPath().empty()) GTEST_SKIP() << "LINK_BUILD_DIR is not set";
  for (bool readOnly : {false, true}) {
    StoreDir store;
    std::string before = readFile(store.path + "/JOB12.coord");
    ZebsimProcess zebsim;
    std::vector<std::string> args = {"--store", store.path};
    if (readOnly) args.push_back("--read-only");
    ASSERT_TRUE(zebsim.start(args));
    int port = openPort(zebsim.device());
    ASSERT_GE(port, 0);
    struct Step {
      std::string bytes, reply;
    } steps[] = {
        {"1\r\n", "JOB12\r\n 12\r\n 16\r\nNOTES\r\n"},
        {"10\r\n", "PT NUMBER?\r\n"},
        {"1\r\n", "NORTH?\r\n"},
        {"5\r\n", "EAST?\r\n"},
        {"6\r\n", "ELEVATION?\r\n"},
        {"7\r\n", "PT NUMBER?\r\n"},
        {"?\r\n", ""},
        {"5\r\n", "PT NUMBER?\r\n"},
        {"3\r\n", "NORTH?\r\n"},
        {"1.5\r\n", "EAST?\r\n"},
        {"2.5\r\n", "ELEVATION?\r\n"},
        {"-999999\r\n", "DESCRIPTION?\r\n"},
        {"HUB\r\n", "PT NUMBER?\r\n"},
        {"?\r\n", ""},
        {"9\r\n", "FIRST POINT?\r\n"},
        {" 1\r\n", "LAST POINT?\r\n"},
        {" 0\r\n", "13\r\n5\r\n6\r\n7\r\n?\r\n"},
    };
    for (const Step& step : steps) {
      ASSERT_EQ(static_cast<ssize_t>(step.bytes.size()),
                write(port, step.bytes.data(), step.bytes.size()));
      std::string reply;
      int lines = static_cast<int>(std::count(step.reply.begin(), step.reply.end(), '\n'));
      if (lines > 0) reply = readLines(port, lines);
      EXPECT_EQ(step.reply, reply) << step.bytes;
    }
    close(port);
    EXPECT_EQ(0, zebsim.stop());
    if (readOnly) {
      EXPECT_EQ(before, readFile(store.path + "/JOB12.coord"));
      EXPECT_FALSE(fs::exists(store.path + "/JOB12.fig"));
    } else {
      EXPECT_EQ("16,12\n1,100,200,10,PIN\n3,1.5,2.5,-999999,HUB\n12,110,210,11,NAIL\n",
                readFile(store.path + "/JOB12.coord"));
      EXPECT_EQ("1,5,6,7\n", readFile(store.path + "/JOB12.fig"));
    }
  }
}

// At --baud 2400 the cable carries 240 characters a second each way: no
// exchange can be over before the line the HP-71 answers has come through
// and the reply has gone back, one character after the other. Only lower
// bounds are checked; a busy machine makes every exchange slower.
TEST(ZebsimTest, BaudPacesBothDirectionsLikeTheCable) {
  if (zebsimPath().empty()) GTEST_SKIP() << "LINK_BUILD_DIR is not set";
  StoreDir store;
  ZebsimProcess zebsim;
  ASSERT_TRUE(zebsim.start({"--store", store.path, "--baud", "2400"}));
  int port = openPort(zebsim.device());
  ASSERT_GE(port, 0);
  struct Step {
    std::string bytes, reply;
  } steps[] = {
      // Ignored before ZEB runs, but it has to come through the cable first.
      {"A LINE THE HP-71 IGNORES\r\n1\r\n", "JOB12\r\n 12\r\n 16\r\nNOTES\r\n"},
      {"1\r\n", "JOB12\r\n 12\r\n 16\r\nNOTES\r\n"},
      {"3\r\n", "HELLO\r\n?\r\n"},
  };
  for (const Step& step : steps) {
    double start = monotonicSeconds();
    ASSERT_EQ(static_cast<ssize_t>(step.bytes.size()),
              write(port, step.bytes.data(), step.bytes.size()));
    int lines = static_cast<int>(std::count(step.reply.begin(), step.reply.end(), '\n'));
    EXPECT_EQ(step.reply, readLines(port, lines)) << step.bytes;
    double seconds = monotonicSeconds() - start;
    double cable = (step.bytes.size() + step.reply.size()) / 240.0;
    EXPECT_GE(seconds, cable) << step.bytes;
  }
  close(port);
  EXPECT_EQ(0, zebsim.stop());
}

// A far end that stops reading: what the PC sends waits in the device until
// its queue is full; with a time, the reading goes on after it and the
// HP-71 answers what waited.
TEST(ZebsimTest, AStoppedReadingFillsThePcsQueueOrGoesOnAfterItsTime) {
  if (zebsimPath().empty()) GTEST_SKIP() << "LINK_BUILD_DIR is not set";
  StoreDir store;
  std::string trace = store.scratch.path() + "/trace.txt";
  {
    ZebsimProcess zebsim;
    ASSERT_TRUE(
        zebsim.start({"--store", store.path, "--stop-reading-after", "3", "--trace", trace}));
    int port = openPort(zebsim.device());
    ASSERT_GE(port, 0);
    ASSERT_EQ(3, write(port, "1\r\n", 3));
    EXPECT_EQ("JOB12\r\n 12\r\n 16\r\nNOTES\r\n", readLines(port, 4));
    const std::string block(1024, 'x');
    size_t queued = 0;
    ssize_t n = 0;
    while (queued < (16u << 20) && (n = write(port, block.data(), block.size())) > 0) queued += n;
    EXPECT_EQ(-1, n) << queued << " bytes went into the device without a stop";
    EXPECT_EQ(EAGAIN, errno);
    close(port);
    EXPECT_EQ(0, zebsim.stop());
    EXPECT_NE(std::string::npos, readFile(trace).find("stopped reading after 3 bytes from the PC"));
    EXPECT_EQ(std::string::npos, readFile(trace).find("reading again"));
  }
  ZebsimProcess zebsim;
  ASSERT_TRUE(zebsim.start({"--store", store.path, "--stop-reading-after", "3", "--stop-reading-ms",
                            "300", "--trace", trace}));
  int port = openPort(zebsim.device());
  ASSERT_GE(port, 0);
  double start = monotonicSeconds();
  ASSERT_EQ(6, write(port, "1\r\n3\r\n", 6));
  EXPECT_EQ("JOB12\r\n 12\r\n 16\r\nNOTES\r\nHELLO\r\n?\r\n", readLines(port, 6));
  EXPECT_GE(monotonicSeconds() - start, 0.3);
  close(port);
  EXPECT_EQ(0, zebsim.stop());
  EXPECT_NE(std::string::npos, readFile(trace).find("reading again"));
}

TEST(ZebsimTest, HelpAndBadOptions) {
  if (zebsimPath().empty()) GTEST_SKIP() << "LINK_BUILD_DIR is not set";
  std::string program = zebsimPath();
  EXPECT_EQ(0, system((program + " --help >/dev/null").c_str()));
  int status = system((program + " --bogus 2>/dev/null").c_str());
  EXPECT_EQ(2, WEXITSTATUS(status));
  status = system((program + " --store /nonexistent/zebsim 2>/dev/null").c_str());
  EXPECT_EQ(1, WEXITSTATUS(status));
  status = system((program + " --trace /nonexistent/zebsim/trace 2>/dev/null").c_str());
  EXPECT_EQ(1, WEXITSTATUS(status));
}

}  // namespace
