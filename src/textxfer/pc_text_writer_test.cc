#include "textxfer/pc_text_writer.h"

#include <gtest/gtest.h>

#include "testing/file_size_limit.h"
#include "testing/scratch_dir.h"

namespace {

/// Why `w` cannot create `path`; "" when it could.
std::string createError(PcTextWriter& w, const std::string& path) {
  std::string err;
  return w.create(path, &err) ? "" : err;
}

TEST(PcTextWriterTest, EachLineReachesTheFileAtOnce) {
  ScratchDir dir;
  PcTextWriter w;
  ASSERT_TRUE(w.create("OUT.TXT", nullptr));
  w.writeLine("ONE");
  EXPECT_EQ("ONE\r\n", dir.read("OUT.TXT"));
  w.writeLine("");
  w.writeLine(
      "A\x1b"
      "B");
  EXPECT_EQ(
      "ONE\r\n\r\nA\x1b"
      "B\r\n",
      dir.read("OUT.TXT"));
}

TEST(PcTextWriterTest, CreateNeverReplacesAndGivesTheSystemsReason) {
  ScratchDir dir;
  dir.write("OLD.TXT", "keep");
  dir.makeDir("D");
  PcTextWriter w;
  EXPECT_EQ("File exists", createError(w, "OLD.TXT"));
  EXPECT_EQ("File exists", createError(w, "D"));
  EXPECT_EQ("No such file or directory", createError(w, "NODIR/X.TXT"));
  EXPECT_EQ("Not a directory", createError(w, "OLD.TXT/X.TXT"));
  EXPECT_EQ("keep", dir.read("OLD.TXT"));
}

TEST(PcTextWriterTest, AFullDiskLeavesTheWholeLinesWrittenBefore) {
  ScratchDir dir;
  PcTextWriter w;
  ASSERT_TRUE(w.create("OUT.TXT", nullptr));
  {
    FileSizeLimit limit(12);
    w.writeLine("ONE");    // 5 bytes
    w.writeLine("TWO");    // 10 bytes
    w.writeLine("THREE");  // would be 17
    w.writeLine("4");      // would fit, but the file must stay a clean run
  }
  EXPECT_EQ("File too large", w.error());
  EXPECT_EQ("ONE\r\nTWO\r\n", dir.read("OUT.TXT"));
}

}  // namespace
