#include "textxfer/pc_text_writer.h"

#include <gtest/gtest.h>

#include "testing/fake_clock.h"
#include "testing/file_size_limit.h"
#include "testing/scratch_dir.h"

namespace {

/// Why `w` cannot create `path`; "" when it could.
std::string createError(PcTextWriter& w, const std::string& path) {
  std::string err;
  return w.create(path, &err) ? "" : err;
}

TEST(PcTextWriterTest, LinesAreHeldUntilFlushedAndReachTheFileAsReceived) {
  ScratchDir dir;
  FakeClock clock;
  PcTextWriter w(clock);
  ASSERT_TRUE(w.create("OUT.TXT", nullptr));
  w.writeLine("ONE");
  EXPECT_EQ("", dir.read("OUT.TXT"));
  EXPECT_TRUE(w.flush());
  EXPECT_EQ("ONE\r\n", dir.read("OUT.TXT"));
  w.writeLine("");
  w.writeLine(
      "A\x1b"
      "B");
  w.close();
  EXPECT_EQ(
      "ONE\r\n\r\nA\x1b"
      "B\r\n",
      dir.read("OUT.TXT"));
}

TEST(PcTextWriterTest, HeldLinesGoOutAfterASecondOrOnceABlockHasGathered) {
  ScratchDir dir;
  FakeClock clock;
  {
    PcTextWriter w(clock);
    ASSERT_TRUE(w.create("SLOW.TXT", nullptr));
    w.writeLine("FIRST");
    clock.monotonic += 0.9;
    w.writeLine("SECOND");
    EXPECT_EQ("", dir.read("SLOW.TXT"));
    clock.monotonic += 0.1;  // the first line has waited a second
    w.writeLine("THIRD");
    EXPECT_EQ("FIRST\r\nSECOND\r\nTHIRD\r\n", dir.read("SLOW.TXT"));
    w.writeLine("LAST");
  }  // an ended program unwinds: the writer's end writes what it held
  EXPECT_EQ("FIRST\r\nSECOND\r\nTHIRD\r\nLAST\r\n", dir.read("SLOW.TXT"));

  PcTextWriter w(clock);
  ASSERT_TRUE(w.create("FAST.TXT", nullptr));
  const std::string line(98, 'x');  // 100 bytes on disk
  size_t lines = 0;
  while (dir.read("FAST.TXT").empty() && lines < 1000) {
    w.writeLine(line);
    ++lines;
  }
  EXPECT_EQ(656u, lines);  // the first 64 KB block
  EXPECT_EQ(lines * 100, dir.read("FAST.TXT").size());
}

TEST(PcTextWriterTest, CreateNeverReplacesAndGivesTheSystemsReason) {
  ScratchDir dir;
  dir.write("OLD.TXT", "keep");
  dir.makeDir("D");
  FakeClock clock;
  PcTextWriter w(clock);
  EXPECT_EQ("File exists", createError(w, "OLD.TXT"));
  EXPECT_EQ("File exists", createError(w, "D"));
  EXPECT_EQ("No such file or directory", createError(w, "NODIR/X.TXT"));
  EXPECT_EQ("Not a directory", createError(w, "OLD.TXT/X.TXT"));
  EXPECT_EQ("keep", dir.read("OLD.TXT"));
}

TEST(PcTextWriterTest, AFullDiskLeavesTheWholeLinesWrittenBefore) {
  // A block cut short by the disk is cut back to its last whole line; an
  // earlier block stays; nothing is written after the failure.
  struct Case {
    rlim_t limit;
    bool flushFirstLine;
    const char* kept;
  } cases[] = {
      {12, false, "ONE\r\nTWO\r\n"},  // "ONE\r\nTWO\r\nTH" reached the disk
      {10, false, "ONE\r\nTWO\r\n"},
      {9, false, "ONE\r\n"},  // the CR of TWO's line end, without its LF
      {4, false, ""},
      {4, true, ""},
      {7, true, "ONE\r\n"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    FakeClock clock;
    PcTextWriter w(clock);
    ASSERT_TRUE(w.create("OUT.TXT", nullptr));
    {
      FileSizeLimit limit(c.limit);
      w.writeLine("ONE");  // 5 bytes
      if (c.flushFirstLine) w.flush();
      w.writeLine("TWO");    // 10 bytes
      w.writeLine("THREE");  // 17
      EXPECT_FALSE(w.flush()) << c.limit;
      EXPECT_FALSE(w.writeLine("4")) << c.limit;  // the file must stay a clean run
      w.close();
    }
    EXPECT_EQ("File too large", w.error()) << c.limit;
    EXPECT_EQ(c.kept, dir.read("OUT.TXT")) << c.limit;
  }
}

}  // namespace
