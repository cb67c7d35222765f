// --verify against zebsim: every transfer checked, clean and with bits
// flipped on the cable in either direction, and ESC during a check.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "sample_zebsim.h"
#include "testing/file_bytes.h"
#include "testing/program_under_test.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

/// The bytes the HP-71 sent, from the program's trace: the 71>PC lines
/// without their time column, unescaped and joined.
std::string bytesFromHp71(const std::string& trace) {
  std::string bytes;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    if (line.size() < 15 || line.compare(9, 5, "71>PC") != 0) continue;
    for (size_t i = 15; i < line.size(); ++i) {
      if (line[i] != '\\' || i + 1 == line.size()) {
        bytes += line[i];
        continue;
      }
      char c = line[++i];
      if (c == 'r')
        bytes += '\r';
      else if (c == 'n')
        bytes += '\n';
      else if (c == 't')
        bytes += '\t';
      else if (c == 'x' && i + 2 < line.size()) {
        bytes += static_cast<char>(std::stoi(line.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        bytes += c;
      }
    }
  }
  return bytes;
}

/// The 1-based position of the `count`-th `text` in `bytes`, plus `into`;
/// 0 when it is not there.
size_t nthPosition(const std::string& bytes, const std::string& text, int count, size_t into) {
  size_t at = std::string::npos;
  for (int i = 0; i < count; ++i) {
    at = bytes.find(text, at == std::string::npos ? 0 : at + 1);
    if (at == std::string::npos) return 0;
  }
  return at + 1 + into;
}

struct VerifyE2eTest : testing::TestWithParam<ProgramUnderTest> {
  /// Starts zebsim (storing numbers, with `simOptions`) and the program with
  /// --verify and a trace, and signs on.
  void start(const std::vector<std::string>& simOptions) {
    std::vector<std::string> options = {"--numbers"};
    options.insert(options.end(), simOptions.begin(), simOptions.end());
    ASSERT_EQ("", startSampleZebsim(*s, dir, options));
    p->start({buildDir() + "/" + GetParam().name, "--verify", "--com1", dir + "/com1", "--trace",
              dir + "/trace.log"},
             dir);
    ASSERT_EQ("", signOn(*p));
  }

  /// Text send, text receive, coordinate receive and coordinate send, each
  /// answered up to the line its check says and the menu or question after
  /// it; `checks` are the lines each check ends with, in that order.
  void allFour(const std::vector<std::string>& checks) {
    p->send("3");
    ASSERT_TRUE(p->expect("Enter PC text file name > ")) << p->output();
    p->send("up.txt\r");
    ASSERT_TRUE(p->expect("Enter HP-71 text file name > ")) << p->output();
    p->send("up\r");
    ASSERT_TRUE(p->expect(checks[0] + "\r\n\r\nMENU", 60)) << p->output();
    ASSERT_TRUE(p->expect("<ESC> = EXIT")) << p->output();

    p->send("4");
    ASSERT_TRUE(p->expect("Enter HP-71 text file (default = UP) > ")) << p->output();
    p->send("\r");
    ASSERT_TRUE(p->expect("Enter destination file name > ")) << p->output();
    p->send("back.txt\r");
    ASSERT_TRUE(p->expect("Do you wish to print this file? (Y/N)")) << p->output();
    p->send("n");
    ASSERT_TRUE(p->expect(checks[1] + "\r\n\r\nMENU", 60)) << p->output();
    ASSERT_TRUE(p->expect("<ESC> = EXIT")) << p->output();

    p->send("2");
    ASSERT_TRUE(p->expect("Enter HP-71 source coordinate file (default = JOB12) > "))
        << p->output();
    p->send("\r");
    ASSERT_TRUE(p->expect(GetParam().destinationPrompt)) << p->output();
    p->send("job.dat\r");
    ASSERT_TRUE(p->expect("Do you wish to print a listing of the transferred points? (Y/N)"))
        << p->output();
    p->send("n");
    ASSERT_TRUE(p->expect("Enter first point to transfer (default = 1) > ")) << p->output();
    p->send("\r");
    ASSERT_TRUE(p->expect("Enter last point to transfer (default = 12) > ")) << p->output();
    p->send("\r");
    ASSERT_TRUE(p->expect(checks[2] + "\r\n\r\nDo you wish to transfer more? (Y/N)", 60))
        << p->output();
    p->send("n");
    ASSERT_TRUE(p->expect("<ESC> = EXIT")) << p->output();

    p->send("1");
    ASSERT_TRUE(p->expect("Enter HP-71 destination coordinate file (default = JOB12) > "))
        << p->output();
    p->send("\r");
    ASSERT_TRUE(p->expect(GetParam().sourcePrompt)) << p->output();
    p->send("job.dat\r");
    ASSERT_TRUE(p->expect("Enter first point to transfer (default = 1) > ")) << p->output();
    p->send("\r");
    ASSERT_TRUE(p->expect("Enter last point to transfer (default = 12) > ")) << p->output();
    p->send("\r");
    ASSERT_TRUE(p->expect(checks[3] + "\r\n\r\nDo you wish to transfer more? (Y/N)", 60))
        << p->output();
    p->send("n");
    ASSERT_TRUE(p->expect("<ESC> = EXIT")) << p->output();
    p->send("\x1b");
    EXPECT_EQ(0, p->wait());
  }

  /// Ends zebsim and the program for another run in the same folder.
  void restart() {
    sims[0].stop();
    for (const char* name : {"/com1", "/JOB.DAT", "/BACK.TXT"}) std::remove((dir + name).c_str());
    s = &sims[1];
    p = &programs[1];
  }

  ScratchDir scratch;  ///< removed last, after zebsim has ended
  std::string dir = scratch.path();
  BackgroundProcess sims[2];
  PtySession programs[2];
  BackgroundProcess* s = &sims[0];
  PtySession* p = &programs[0];
};

TEST_P(VerifyE2eTest, CleanTransfersAllMatchAndFlippedBitsAreNamed) {
  writeFile(dir + "/up.txt", "A LINE\r\nB 5012.77\r\n");
  // The HP-71 gives north back with four decimals, whatever was sent.
  const std::string sentNorth = GetParam().fixed ? "5012.77000000" : "5012.7700";
  ASSERT_NO_FATAL_FAILURE(start({}));
  ASSERT_NO_FATAL_FAILURE(allFour({
      "2 lines sent from UP.TXT to the HP-71.\r\n"
      "2 lines checked on the HP-71: all as sent.",
      "2 lines stored in BACK.TXT.\r\n"
      "2 lines read twice from the HP-71: both readings alike.",
      "12 points, 1 to 12, stored in JOB.DAT.\r\n"
      "12 points read twice from the HP-71: both readings alike.",
      "12 points, 1 to 12, sent from JOB.DAT to the HP-71.\r\n"
      "12 points checked on the HP-71: all as sent.",
  }));
  const std::string trace = readFile(dir + "/trace.log");
  EXPECT_NE(std::string::npos,
            trace.find("note  check: 12 points checked on the HP-71: all as sent."))
      << trace;

  // The same again, with one bit flipped in each value that matters: in the
  // text line and the north value on their way to the HP-71, and in the
  // second reading of each receive.
  std::string toHp71 = readFile(dir + "/wire.log");
  std::string toPc = bytesFromHp71(trace);
  size_t textLine = nthPosition(toHp71, "B 5012.77", 1, 3);
  size_t northSent = nthPosition(toHp71, sentNorth, 1, 2);
  size_t textSecond = nthPosition(toPc, "B 5012.77", 2, 3);
  size_t northSecond = nthPosition(toPc, "5012.7700", 2, 2);
  ASSERT_TRUE(textLine && northSent && textSecond && northSecond) << trace;
  ASSERT_LT(textLine, northSent);
  restart();
  ASSERT_NO_FATAL_FAILURE(
      start({"--flip-to-hp71", std::to_string(textLine) + "," + std::to_string(northSent),
             "--flip-to-pc", std::to_string(textSecond) + "," + std::to_string(northSecond)}));
  ASSERT_NO_FATAL_FAILURE(allFour({
      "\" on the HP-71, \"B 5012.77\" sent.\r\n"
      "2 lines checked on the HP-71: 1 differs from what was sent.",
      "Line 2: the two readings differ.\r\n"
      "2 lines read twice from the HP-71: 1 differs; BACK.TXT keeps the first reading: receive "
      "it again.",
      "Point 2: the two readings differ.\r\n"
      "12 points read twice from the HP-71: 1 differs; JOB.DAT keeps the first reading: receive "
      "point 2 again.",
      " on the HP-71, " + sentNorth +
          " sent.\r\n"
          "12 points checked on the HP-71: 1 differs from what was sent.",
  }));
  const std::string output = p->output();
  EXPECT_NE(std::string::npos, output.find("Line 2: \"B 5")) << output;
  EXPECT_NE(std::string::npos, output.find("Point 2: north 50")) << output;
  const std::string flipped = readFile(dir + "/trace.log");
  EXPECT_NE(std::string::npos, flipped.find("note  check: Point 2: north ")) << flipped;
}

TEST_P(VerifyE2eTest, EscDuringTheCheckEndsTheProgramAndSaysSo) {
  // A cable of 2400 bit/s: the second reading takes a while.
  ASSERT_NO_FATAL_FAILURE(start({"--baud", "2400"}));
  p->send("2");
  ASSERT_TRUE(p->expect("Enter HP-71 source coordinate file (default = JOB12) > ")) << p->output();
  p->send("\r");
  ASSERT_TRUE(p->expect(GetParam().destinationPrompt)) << p->output();
  p->send("job.dat\r");
  ASSERT_TRUE(p->expect("Do you wish to print a listing of the transferred points? (Y/N)"));
  p->send("n");
  ASSERT_TRUE(p->expect("Enter first point to transfer (default = 1) > "));
  p->send("\r");
  ASSERT_TRUE(p->expect("Enter last point to transfer (default = 12) > "));
  p->send("\r");
  ASSERT_TRUE(p->expect("Reading the points a second time to check them.", 60)) << p->output();
  p->send("\x1b");
  EXPECT_EQ(0, p->wait());
  EXPECT_NE(std::string::npos, p->output().find(std::string(GetParam().name) +
                                                ": the check against the HP-71 was cut short"))
      << p->output();
  // The first reading is in the file whole.
  EXPECT_NE("", readFile(dir + "/JOB.DAT"));
  std::string trace = readFileOnceItHolds(dir + "/trace.log", "check: cut short");
  EXPECT_NE(std::string::npos, trace.find("check: cut short")) << trace;
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, VerifyE2eTest, testing::ValuesIn(kBothPrograms),
                         programName);

}  // namespace
