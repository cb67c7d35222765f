/*
 * Runs the log against real files: one test appends behind existing content, the other makes first
 * open and then append fail and checks the reason given.
 */
#include "sim/append_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(AppendLogTest, AppendsToWhatIsThere) {
  std::string path = testing::TempDir() + "append_log_test_" + std::to_string(getpid());
  std::ofstream(path) << "OLD";
  {
    AppendLog log;
    std::string err;
    ASSERT_TRUE(log.open(path, &err)) << err;
    EXPECT_TRUE(log.append("1\r\n", 3));
    EXPECT_TRUE(log.append("7\r\n", 3));
    EXPECT_EQ("", log.error());
  }
  // The inner block has closed the log; binary mode keeps CR LF as written.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  EXPECT_EQ("OLD1\r\n7\r\n", all.str());
  std::filesystem::remove(path);
}

TEST(AppendLogTest, TheFirstFailureStopsIt) {
  AppendLog missing;
  std::string err;
  EXPECT_FALSE(missing.open("/nonexistent/zebsim.log", &err));
  EXPECT_EQ("/nonexistent/zebsim.log: No such file or directory", err);

  // /dev/full opens normally but fails each write with ENOSPC, so here the failure comes from
  // append and not from open.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  AppendLog full;
  ASSERT_TRUE(full.open("/dev/full", &err)) << err;
  EXPECT_FALSE(full.append("1\r\n", 3));
  EXPECT_EQ("/dev/full: No space left on device", full.error());
  EXPECT_FALSE(full.append("7\r\n", 3));
  EXPECT_EQ("/dev/full: No space left on device", full.error());
}

}  // namespace
