// What the three programs print for --help, --version and --list-ports, and
// how they end when that text cannot be written.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

using ::testing::StartsWith;

/// Runs `command` (a shell command line) and returns its exit status, with
/// standard output and standard error in *output.
int runShell(const std::string& command, const std::string& dir, std::string* output) {
  return runPiped({"/bin/sh", "-c", command}, "", dir, output);
}

TEST(OptionsE2eTest, InformationOptionsPrintAndEndAndAFailedWriteEndsWithStatusOne) {
  struct Case {
    const char* program;
    const char* option;
    const char* firstLine;  ///< the start of what a good run prints
  } cases[] = {
      {"linkfix", "--help", "usage: linkfix "},
      {"linkfix", "-h", "usage: linkfix "},
      {"linkfix", "--version", "linkfix " LINK_VERSION "\n"},
      {"linkfix", "-V", "linkfix " LINK_VERSION "\n"},
      {"linkfix", "--list-ports", ""},
      {"linkcsv", "--help", "usage: linkcsv "},
      {"linkcsv", "--version", "linkcsv " LINK_VERSION "\n"},
      {"linkcsv", "--list-ports", ""},
      {"zebsim", "--help", "usage: zebsim "},
      {"zebsim", "-h", "usage: zebsim "},
      {"zebsim", "--version", "zebsim " LINK_VERSION "\n"},
      {"zebsim", "-V", "zebsim " LINK_VERSION "\n"},
  };
  ScratchDir scratch;
  for (const Case& c : cases) {
    const std::string command = buildDir() + "/" + c.program + " " + c.option;
    std::string output;
    EXPECT_EQ(0, runShell("exec " + command + " 2>&1", scratch.path(), &output)) << command;
    EXPECT_THAT(output, StartsWith(c.firstLine)) << command;
    // The text fits a terminal of 80 columns.
    size_t start = 0;
    for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
      EXPECT_LE(end - start, 80u) << command << ": " << output.substr(start, end - start);
    if (std::string(c.option) == "--version" || std::string(c.option) == "-V") {
      EXPECT_THAT(output, testing::HasSubstr("\nLicense MIT: ")) << command;
    }

    output.clear();
    EXPECT_EQ(1, runShell("exec " + command + " >/dev/full", scratch.path(), &output)) << command;
    EXPECT_EQ(std::string(c.program) + ": cannot write the output: No space left on device\n",
              output)
        << command;
  }
}

}  // namespace
