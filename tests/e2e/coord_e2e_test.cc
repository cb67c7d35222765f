// Coordinates received from zebsim, sent back and received again by the
// built programs, as an operator at a terminal would do it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "sample_zebsim.h"
#include "testing/file_bytes.h"
#include "testing/program_under_test.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

using ::testing::HasSubstr;

struct CoordE2eTest : testing::TestWithParam<ProgramUnderTest> {
  void SetUp() override {
    ASSERT_EQ("", startSampleZebsim(sim, dir));
    program.start({buildDir() + "/" + GetParam().name, "--com1", dir + "/com1", "--printer",
                   dir + "/printed.txt"},
                  dir);
    ASSERT_EQ("", signOn(program));
  }

  /// Menu "2": the whole of the default HP-71 file into a new PC file
  /// `name`, which the program shows as `shown`.
  void receiveInto(const std::string& name, const std::string& shown, bool listing) {
    program.send("2");
    ASSERT_TRUE(program.expect("Enter HP-71 source coordinate file (default = JOB12) > "))
        << program.output();
    program.send("\r");
    ASSERT_TRUE(program.expect(GetParam().destinationPrompt)) << program.output();
    program.send(name + "\r");
    ASSERT_TRUE(program.expect("Do you wish to print a listing of the transferred points? (Y/N)"))
        << program.output();
    program.send(listing ? "y" : "n");
    ASSERT_TRUE(program.expect("Enter first point to transfer (default = 1) > "))
        << program.output();
    program.send("\r");
    ASSERT_TRUE(program.expect("Enter last point to transfer (default = 12) > "))
        << program.output();
    program.send("\r");
    // Above the question, what the pass did.
    ASSERT_TRUE(program.expect(
        "12 points, 1 to 12, stored in " + shown + ".\r\n\r\nDo you wish to transfer more? (Y/N)",
        60))
        << program.output();
    program.send("n");
    ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();
  }

  ScratchDir scratch;  ///< removed last, after zebsim has ended
  std::string dir = scratch.path();
  BackgroundProcess sim;
  PtySession program;
};

TEST_P(CoordE2eTest, PointsReceivedSentBackAndReceivedAgainAreTheSame) {
  receiveInto("first.dat", "FIRST.DAT", true);
  ASSERT_NE("", readFile(dir + "/FIRST.DAT"));

  program.send("1");
  ASSERT_TRUE(program.expect("Enter HP-71 destination coordinate file (default = JOB12) > "))
      << program.output();
  program.send("\r");
  ASSERT_TRUE(program.expect(GetParam().sourcePrompt)) << program.output();
  program.send("first.dat\r");
  ASSERT_TRUE(program.expect("Enter first point to transfer (default = 1) > ")) << program.output();
  program.send("\r");
  ASSERT_TRUE(program.expect("Enter last point to transfer (default = 12) > ")) << program.output();
  program.send("\r");
  ASSERT_TRUE(
      program.expect("12 points, 1 to 12, sent from FIRST.DAT to the HP-71.\r\n\r\n"
                     "Do you wish to transfer more? (Y/N)",
                     60))
      << program.output();
  program.send("n");
  ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();

  receiveInto("second.dat", "SECOND.DAT", false);
  program.send("\x1b");
  EXPECT_EQ(0, program.wait());

  EXPECT_EQ(readFile(dir + "/FIRST.DAT"), readFile(dir + "/SECOND.DAT"));
  std::string printed = readFile(dir + "/printed.txt");
  EXPECT_THAT(printed, HasSubstr("Coordinate file: FIRST.DAT\r\n"));
  EXPECT_THAT(printed, HasSubstr("End of file\r\n\f"));
}

TEST_P(CoordE2eTest, AFigureIsReceivedAndSentBackInOnePassEach) {
  program.send("6");
  ASSERT_TRUE(program.expect("Enter HP-71 source coordinate file (default = JOB12) > "))
      << program.output();
  program.send("\r");
  ASSERT_TRUE(program.expect(GetParam().destinationPrompt)) << program.output();
  program.send("fig.dat\r");
  ASSERT_TRUE(program.expect("Do you wish to print a listing of the transferred points? (Y/N)"));
  program.send("n");
  // No prompts, one pass; the menu tells what it did.
  ASSERT_TRUE(program.expect("5 figure points, 1 to 5, stored in FIG.DAT.\r\n\r\nMENU", 60))
      << program.output();
  ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();

  program.send("5");
  ASSERT_TRUE(program.expect("Enter HP-71 destination coordinate file (default = JOB12) > "))
      << program.output();
  program.send("\r");
  ASSERT_TRUE(program.expect(GetParam().sourcePrompt)) << program.output();
  program.send("fig.dat\r");
  ASSERT_TRUE(
      program.expect("5 figure points, 1 to 5, sent from FIG.DAT to the HP-71.\r\n\r\nMENU", 60))
      << program.output();
  ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();
  program.send("\x1b");
  EXPECT_EQ(0, program.wait());

  // The sample figure has five points, numbered after the file's 12 points.
  std::string figure = readFile(dir + "/FIG.DAT");
  if (std::string(GetParam().name) == "linkfix") {
    EXPECT_EQ(0u, figure.find("2CORD     5,    1,          Halvorine plan and profile figures"))
        << figure;
    EXPECT_EQ(120u + 5 * 60 + 1, figure.size());
  } else {
    EXPECT_EQ(0u, figure.find("1,")) << figure;
    EXPECT_EQ(5, std::count(figure.begin(), figure.end(), '\n')) << figure;
  }
  // zebsim logs what it received in order, and may do so after the program
  // has ended: the upload's first point comes after the figure request.
  std::string wire = readFileOnceItHolds(dir + "/wire.log", "10\r\n1\r\n");
  EXPECT_THAT(wire, HasSubstr("9\r\n"));
  EXPECT_THAT(wire, HasSubstr("10\r\n1\r\n"));
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, CoordE2eTest, testing::ValuesIn(kBothPrograms), programName);

}  // namespace
