#include "platform/append_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/memory_file.h"

namespace {

struct FullDiskCase {
  const char* name;
  std::string flushedBefore;  ///< already on the disk when the disk fills
  std::vector<std::string> pieces;
  size_t capacity;
  std::string kept;
};

// A write that fails part way leaves only whole pieces on the disk: the
// torn one is cut away, and what an earlier flush wrote stays.
TEST(AppendFileTest, CutsBackToTheLastWholePieceWhenTheDiskFills) {
  const FullDiskCase cases[] = {
      {"torn second line", "", {"A1\r\n", "B22\r\n", "C333\r\n"}, 6, "A1\r\n"},
      {"torn first line", "", {"ABCDEF\r\n", "G\r\n"}, 3, ""},
      {"full at a line end", "", {"A1\r\n", "B2\r\n"}, 4, "A1\r\n"},
      {"torn after a flush", "P1\r\n", {"Q2\r\n", "R3\r\n"}, 10, "P1\r\nQ2\r\n"},
      {"nothing more fits", "P1\r\n", {"Q2\r\n"}, 4, "P1\r\n"},
  };
  for (const FullDiskCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFile disk;
    disk.capacity = c.capacity;
    AppendFile file(&disk);
    ASSERT_TRUE(file.create("out.txt"));
    if (!c.flushedBefore.empty()) {
      ASSERT_TRUE(file.append(c.flushedBefore));
      ASSERT_TRUE(file.flush());
    }
    for (const std::string& piece : c.pieces) ASSERT_TRUE(file.append(piece));
    EXPECT_FALSE(file.flush());
    EXPECT_EQ(c.kept, disk.bytes);
    EXPECT_EQ("Cannot write to out.txt: No space left on device", file.error());
    // It counts the pieces the disk holds, every one a line here.
    const int64_t lines = std::count(c.kept.begin(), c.kept.end(), '\n');
    EXPECT_EQ(lines, file.piecesHeld());
    // Nothing is written after the failure, and closing reports it.
    disk.capacity = SIZE_MAX;
    EXPECT_FALSE(file.append("late\r\n"));
    EXPECT_FALSE(file.close());
    EXPECT_EQ(c.kept, disk.bytes);
    EXPECT_EQ("Cannot write to out.txt: No space left on device", file.error());
    EXPECT_EQ(lines, file.piecesHeld());
  }
}

// The system may take every byte and still fail to put them on the disk:
// sync() and close() say so, whichever of them meets the failure.
TEST(AppendFileTest, ReportsAFailedSync) {
  for (bool syncFirst : {true, false}) {
    SCOPED_TRACE(syncFirst ? "sync" : "close");
    MemoryFile disk;
    disk.failSync = true;
    AppendFile file(&disk);
    ASSERT_TRUE(file.create("out.txt"));
    ASSERT_TRUE(file.append("A1\r\n"));
    if (syncFirst) {
      EXPECT_FALSE(file.sync());
    }
    EXPECT_FALSE(file.close());
    EXPECT_EQ("Cannot write to out.txt: Input/output error", file.error());
    EXPECT_EQ("A1\r\n", disk.bytes);
    EXPECT_FALSE(disk.isOpen());
  }
}

// A piece handed out at once follows what is buffered; the pieces stay in
// order, and on a full disk a torn one is cut away whole.
TEST(AppendFileTest, APieceHandedOutAtOnceKeepsTheOrderAndIsCutWhole) {
  const std::string large(1 << 17, 'x');
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    size_t capacity;
    std::string kept;
    int64_t held;
  } cases[] = {
      {"alone", {large}, SIZE_MAX, large, 1},
      {"after a buffered line",
       {"A1\r\n", large, "B2\r\n"},
       SIZE_MAX,
       "A1\r\n" + large + "B2\r\n",
       3},
      {"two in a row", {large, large}, SIZE_MAX, large + large, 2},
      {"torn", {large, large}, large.size() + 100, large, 1},
      {"torn alone", {large}, 100, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFile disk;
    disk.capacity = c.capacity;
    AppendFile file(&disk);
    ASSERT_TRUE(file.create("out.txt"));
    bool ok = true;
    for (std::string piece : c.pieces) {
      bool atOnce = piece.size() > 100;
      ok = (atOnce ? file.appendAtOnce(&piece) : file.append(piece)) && ok;
      if (atOnce) {
        EXPECT_EQ("", piece);
      }
    }
    ok = file.flush() && ok;
    EXPECT_EQ(c.capacity == SIZE_MAX, ok);
    EXPECT_EQ(c.kept, disk.bytes);
    EXPECT_EQ(c.held, file.piecesHeld());
  }
}

TEST(AppendFileTest, ClosingSyncsWhatWasAppended) {
  MemoryFile disk;
  {
    AppendFile file(&disk);
    ASSERT_TRUE(file.create("out.txt"));
    ASSERT_TRUE(file.append("A1\r\n"));
    ASSERT_TRUE(file.append("B2\r\n"));
    EXPECT_EQ("", disk.bytes);  // still buffered
  }
  EXPECT_EQ("A1\r\nB2\r\n", disk.bytes);
  EXPECT_EQ(1, disk.syncs);
  EXPECT_FALSE(disk.isOpen());
}

}  // namespace
