// A text file sent to zebsim and received back by the built programs, as an
// operator at a terminal would do it.

#include <gtest/gtest.h>

#include "sample_zebsim.h"
#include "testing/file_bytes.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

struct TextE2eTest : testing::TestWithParam<const char*> {
  void SetUp() override { ASSERT_EQ("", startSampleZebsim(sim, dir, {"--empty-line-ms", "2000"})); }

  ScratchDir scratch;  ///< removed last, after zebsim has ended
  std::string dir = scratch.path();
  BackgroundProcess sim;
  PtySession program;
};

TEST_P(TextE2eTest, AFileSentAndReceivedBackIsTheSameLineByLine) {
  writeFile(dir + "/field.txt", "LINE ONE\r\nsecond line\r\n\r\nlast");
  program.start(
      {buildDir() + "/" + GetParam(), "--com1", dir + "/com1", "--printer", dir + "/printed.txt"},
      dir);
  ASSERT_EQ("", signOn(program));

  program.send("3");
  ASSERT_TRUE(program.expect("Enter PC text file name > "));
  program.send("field.txt\r");  // found whatever its case
  ASSERT_TRUE(program.expect("Enter HP-71 text file name > ")) << program.output();
  program.send("up load\r");
  // The menu tells what the transfer did; the empty line went as one too.
  ASSERT_TRUE(program.expect("4 lines sent from FIELD.TXT to the HP-71.\r\n\r\nMENU"))
      << program.output();
  ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();

  program.send("4");
  ASSERT_TRUE(program.expect("Enter HP-71 text file (default = UPLOAD) > ")) << program.output();
  program.send("\r");
  ASSERT_TRUE(program.expect("Enter destination file name > ")) << program.output();
  program.send("back.txt\r");
  ASSERT_TRUE(program.expect("Do you wish to print this file? (Y/N)")) << program.output();
  program.send("y");
  ASSERT_TRUE(program.expect("4 lines stored in BACK.TXT.\r\n\r\nMENU")) << program.output();
  ASSERT_TRUE(program.expect("<ESC> = EXIT")) << program.output();
  program.send("\x1b");
  EXPECT_EQ(0, program.wait());

  EXPECT_EQ("LINE ONE\r\nsecond line\r\n\r\nlast\r\n", readFile(dir + "/BACK.TXT"));
  EXPECT_EQ("LINE ONE\r\nsecond line\r\n\r\nlast\r\n\f", readFile(dir + "/printed.txt"));
  const std::string wire =
      "1\r\n"
      "8\r\n\r"
      "UPLOAD\r\n\r"
      " 29\r\n\r"
      "LINE ONE"
      "second line"
      "last"
      "?\r\n\r"
      "3\r\n"
      "7\r\n";
  // zebsim logs the last bytes once they have crossed the line, which can be
  // after the program has ended.
  EXPECT_EQ(wire, readFileOnceItHasAtLeast(dir + "/wire.log", wire.size()));
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, TextE2eTest, testing::Values("linkfix", "linkcsv"));

}  // namespace
