/*
 * Checks the version text and both outcomes of printing, using pipes to capture what goes to the
 * output and to the error descriptor.
 */
#include "platform/program_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "testing/test_pipe.h"

namespace {

/// Everything written to the pipe, once its write end is closed.
std::string drain(TestPipe& pipe) {
  // read() reports the end of a pipe only when no write end is open; without this close the loop
  // would block after the last byte.
  pipe.closeWrite();
  std::string text;
  char buf[256];
  for (ssize_t n; (n = read(pipe.readEnd, buf, sizeof buf)) > 0;) text.append(buf, n);
  return text;
}

TEST(ProgramOutputTest, TheVersionNamesTheProgramFirstAndTheLicenceOnALineOfItsOwn) {
  std::string text = versionText("linkcsv", "1.2.3");
  EXPECT_EQ(0u, text.find("linkcsv 1.2.3\n"));
  EXPECT_NE(std::string::npos, text.find("\nLicense MIT: <https://opensource.org/license/mit>\n"));
  EXPECT_EQ('\n', text.back());
}

TEST(ProgramOutputTest, AFailedWriteEndsWithStatusOneAndSaysWhy) {
  TestPipe err;
  // Linux fails each write to /dev/full with ENOSPC, which gives a repeatable error after a
  // successful open.
  int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  EXPECT_EQ(1, printOutput(full, err.writeEnd, "linkfix", "usage: linkfix\n"));
  close(full);
  EXPECT_EQ("linkfix: cannot write the output: No space left on device\n", drain(err));

  TestPipe out, quiet;
  EXPECT_EQ(0, printOutput(out.writeEnd, quiet.writeEnd, "linkfix", "usage: linkfix\n"));
  EXPECT_EQ("usage: linkfix\n", drain(out));
  EXPECT_EQ("", drain(quiet));
}

}  // namespace
