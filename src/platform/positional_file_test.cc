#include "platform/positional_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "testing/file_bytes.h"
#include "testing/memory_file.h"
#include "testing/scratch_dir.h"

namespace {

struct PositionalFileTest : testing::Test {
  std::string onDisk(const std::string& path) { return readFile(path); }
  ScratchDir scratch;
  std::string dir = scratch.path();
};

TEST_F(PositionalFileTest, ReadsSeeBufferedWritesAndDestructorFlushes) {
  std::string path = dir + "/a";
  {
    PositionalFile f;
    ASSERT_TRUE(f.create(path));
    ASSERT_TRUE(f.writeAt(0, "hello world"));
    ASSERT_TRUE(f.writeAt(6, "W"));   // inside the buffer
    ASSERT_TRUE(f.writeAt(11, "!"));  // joins the buffer's end
    ASSERT_TRUE(f.writeAt(0, "H"));
    EXPECT_EQ(12, f.size());
    std::string s;
    ASSERT_TRUE(f.readAt(4, 100, &s));
    EXPECT_EQ("o World!", s);
    ASSERT_TRUE(f.writeAt(12, "?"));
    EXPECT_EQ("", onDisk(path).substr(12));  // still buffered
  }
  EXPECT_EQ("Hello World!?", onDisk(path));
}

TEST_F(PositionalFileTest, LargeWritesAndFarWrites) {
  std::string path = dir + "/b";
  PositionalFile f;
  ASSERT_TRUE(f.create(path));
  std::string big(3 << 20, 'x');
  ASSERT_TRUE(f.writeAt(0, big));
  ASSERT_TRUE(f.writeAt(1, "ab"));
  ASSERT_TRUE(f.writeAt(static_cast<int64_t>(big.size()) - 1, "yz"));
  ASSERT_TRUE(f.close());
  std::string s = onDisk(path);
  ASSERT_EQ(big.size() + 1, s.size());
  EXPECT_EQ("xabx", s.substr(0, 4));
  EXPECT_EQ("xyz", s.substr(s.size() - 3));
}

TEST_F(PositionalFileTest, FailuresCarryTheReason) {
  PositionalFile f;
  EXPECT_FALSE(f.openExisting(dir + "/missing", false));
  EXPECT_THAT(f.error(), testing::HasSubstr("No such file or directory"));

  std::string path = dir + "/c";
  ASSERT_TRUE(f.create(path));
  ASSERT_TRUE(f.close());
  EXPECT_FALSE(f.create(path));  // never overwrites
  EXPECT_THAT(f.error(), testing::HasSubstr("exists"));

  ASSERT_TRUE(f.openExisting(path, false));
  EXPECT_FALSE(f.writeAt(0, "x"));
}

TEST_F(PositionalFileTest, FirstFailureIsKeptAndCloseReportsOnlyLostData) {
  std::string path = dir + "/d";
  {
    PositionalFile w;
    ASSERT_TRUE(w.create(path));
    ASSERT_TRUE(w.writeAt(0, "abc"));
    ASSERT_TRUE(w.close());
  }
  PositionalFile f;
  ASSERT_TRUE(f.openExisting(path, false));
  EXPECT_FALSE(f.writeAt(0, "x"));
  std::string first = f.error();
  EXPECT_NE(std::string::npos, first.find("reading only")) << first;
  // Every later operation fails and leaves the first reason in place.
  std::string s;
  EXPECT_FALSE(f.readAt(0, 3, &s));
  EXPECT_FALSE(f.writeAt(-1, "x"));
  EXPECT_FALSE(f.flush());
  EXPECT_EQ(first, f.error());
  // Nothing written was lost, so closing succeeds.
  EXPECT_TRUE(f.close());
  EXPECT_EQ("abc", onDisk(path));
  // Opening again starts afresh.
  ASSERT_TRUE(f.openExisting(path, false));
  ASSERT_TRUE(f.readAt(0, 3, &s));
  EXPECT_EQ("abc", s);
  EXPECT_EQ("", f.error());
}

TEST_F(PositionalFileTest, WriteFailureIsReportedAndSticky) {
  // /dev/full accepts the open but fails every write with ENOSPC.
  PositionalFile f;
  if (!f.openExisting("/dev/full", true)) GTEST_SKIP() << "no /dev/full";
  ASSERT_TRUE(f.writeAt(0, "x"));  // buffered
  EXPECT_FALSE(f.flush());
  EXPECT_THAT(f.error(), testing::HasSubstr("No space left"));
  EXPECT_FALSE(f.writeAt(0, "y"));
  EXPECT_FALSE(f.close());
}

}  // namespace

namespace {

// A sync that fails means written data may be lost: close() says so too.
TEST(PositionalFileDoubleTest, AFailedSyncIsReportedAndCloseFails) {
  MemoryFile disk;
  disk.failSync = true;
  PositionalFile file(&disk);
  ASSERT_TRUE(file.create("job.dat"));
  ASSERT_TRUE(file.writeAt(0, "abc"));
  EXPECT_FALSE(file.sync());
  EXPECT_EQ("Cannot write to job.dat: Input/output error", file.error());
  EXPECT_EQ("abc", disk.bytes);
  EXPECT_FALSE(file.close());
  EXPECT_EQ("Cannot write to job.dat: Input/output error", file.error());
}

// A full disk during a buffered write: the failure is kept, and the size
// the system holds is what it took.
TEST(PositionalFileDoubleTest, AFullDiskKeepsWhatFitAndCloseFails) {
  MemoryFile disk;
  disk.capacity = 5;
  PositionalFile file(&disk);
  ASSERT_TRUE(file.create("job.dat"));
  ASSERT_TRUE(file.writeAt(0, "abcdefgh"));
  EXPECT_FALSE(file.flush());
  EXPECT_EQ("Cannot write to job.dat: No space left on device", file.error());
  EXPECT_EQ("abcde", disk.bytes);
  EXPECT_EQ(5, file.diskSize());
  EXPECT_FALSE(file.close());
}

}  // namespace
