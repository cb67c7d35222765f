#include "textxfer/pc_text_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/scratch_dir.h"

using namespace std::string_literals;

namespace {

/// Why `reader` cannot open `path`; "" when it could.
std::string openError(PcTextReader& reader, const std::string& path) {
  std::string err;
  return reader.open(path, &err) ? "" : err;
}

const int kCrLf = PcTextReader::kCrLf, kCr = PcTextReader::kCr, kLf = PcTextReader::kLf;

std::vector<std::string> linesOf(const std::string& bytes, int64_t* size = nullptr,
                                 int* lineEnds = nullptr) {
  ScratchDir dir;
  dir.write("f.txt", bytes);
  PcTextReader reader;
  EXPECT_TRUE(reader.open("f.txt", nullptr));
  if (size) *size = reader.size();
  std::vector<std::string> lines;
  std::string line;
  while (reader.nextLine(&line)) lines.push_back(line);
  EXPECT_EQ("", reader.error());
  EXPECT_FALSE(reader.changedWhileRead());
  if (lineEnds) *lineEnds = reader.lineEnds();
  return lines;
}

TEST(PcTextReaderTest, LineRules) {
  typedef std::vector<std::string> Lines;
  struct Case {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"ONE\r\nTWO\r\n", {"ONE", "TWO"}},
      {"ONE\rTWO\r", {"ONE", "TWO"}},
      {"ONE\r\rTWO", {"ONE", "", "TWO"}},
      {"ONE\n\rTWO\r\nX", {"ONE", "", "TWO", "X"}},
      {"ONE\n\n\rTWO\n\r\rX", {"ONE", "", "", "TWO", "", "", "X"}},
      {"ONE\r\n\nTWO\r\n", {"ONE", "", "TWO"}},
      {"ONE\r\n\rTWO", {"ONE", "", "TWO"}},
      {"O\0N\0E\r\0\nT\0WO"s, {"ONE", "TWO"}},
      {"ONE\n\0\rTWO"s, {"ONE", "", "TWO"}},
      {"\0\0"s, {}},
      {"ONE\r\nT\x1aWO\r\nTHREE\r\n", {"ONE", "T"}},
      {"ONE\r\n\x1a", {"ONE"}},
      {"\x1a", {}},
      {"LAST", {"LAST"}},
      {"\r\n\r\n", {"", ""}},
      {"?\r\n", {"?"}},
      {"\t\x01\x7f\xff\r\n", {"\t\x01\x7f\xff"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.lines, linesOf(c.bytes)) << c.bytes;
}

TEST(PcTextReaderTest, AFileWithLfLineEndsReadsAsACrLfFileWould) {
  typedef std::vector<std::string> Lines;
  struct Case {
    std::string bytes;
    Lines lines;
  } cases[] = {
      // No CR in the text: each LF ends a line, exactly as CR LF would.
      {"ONE\nTWO\n", {"ONE", "TWO"}},
      {"ONE\nTWO", {"ONE", "TWO"}},
      {"ONE\n\nTWO\n", {"ONE", "", "TWO"}},
      {"\n", {""}},
      {"\n\n", {"", ""}},
      {"?\n", {"?"}},
      {"O\0NE\n\0T\0WO\n"s, {"ONE", "TWO"}},
      {"ONE\nT\x1aWO\n", {"ONE", "T"}},
      {"ONE\n\x1a\r\n", {"ONE"}},  // a CR after the Ctrl-Z is no text
      {"\t\x01\x7f\xff\n", {"\t\x01\x7f\xff"}},
      // A CR anywhere in the text: each kind still ends a line.
      {"ONE\nTWO\r\n", {"ONE", "TWO"}},
      {"ONE\nTWO\n\r", {"ONE", "TWO", ""}},
      {"ONE\nTWO\rTHREE\n", {"ONE", "TWO", "THREE"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.lines, linesOf(c.bytes)) << c.bytes;

  // Across blocks, and with a CR LF at the end.
  std::string lfLines;
  for (int i = 0; i < 20000; ++i) lfLines += "LINE " + std::to_string(i) + "\n";
  std::vector<std::string> lines = linesOf(lfLines);
  ASSERT_EQ(20000u, lines.size());
  EXPECT_EQ("LINE 0", lines.front());
  EXPECT_EQ("LINE 19999", lines.back());
  lines = linesOf(lfLines + "END\r\n");
  ASSERT_EQ(20001u, lines.size());
  EXPECT_EQ("END", lines.back());
}

TEST(PcTextReaderTest, TheKindsOfLineEndMetAreNoted) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
    int lineEnds;
  } cases[] = {
      {"", {}, 0},
      {"LAST", {"LAST"}, 0},
      {"ONE\r\nTWO\r\n", {"ONE", "TWO"}, kCrLf},
      {"ONE\rTWO", {"ONE", "TWO"}, kCr},
      {"ONE\nTWO\n", {"ONE", "TWO"}, kLf},
      // Files edited on two systems: every kind ends a line where it stands.
      {"ONE\r\nTWO\nTHREE\r\nFOUR\r\n", {"ONE", "TWO", "THREE", "FOUR"}, kCrLf | kLf},
      {"ONE\nTWO\nTHREE\r", {"ONE", "TWO", "THREE"}, kLf | kCr},
      {"ONE\r\n\rTWO", {"ONE", "", "TWO"}, kCrLf | kCr},
      // LF CR is two line ends, as a text editor shows it.
      {"ONE\n\rTWO\n\r", {"ONE", "", "TWO", ""}, kLf | kCr},
      // NULs go first: a CR NUL LF is a CR LF; a Ctrl-Z ends the text.
      {"ONE\r\0\nTWO"s, {"ONE", "TWO"}, kCrLf},
      {"ONE\r\n\x1a\n\r", {"ONE"}, kCrLf},
  };
  for (const Case& c : cases) {
    int lineEnds = -1;
    EXPECT_EQ(c.lines, linesOf(c.bytes, nullptr, &lineEnds)) << c.bytes;
    EXPECT_EQ(c.lineEnds, lineEnds) << c.bytes;
  }
}

TEST(PcTextReaderTest, AFileThatChangesWhileReadGivesNoMoreThanItsSizeAtOpen) {
  struct Case {
    const char* name;
    std::string atOpen;
    std::string later;  ///< the file's whole content once opened
    std::vector<std::string> lines;
    bool changed;
  } cases[] = {
      {"unchanged", "ONE\nTWO\n", "ONE\nTWO\n", {"ONE", "TWO"}, false},
      {"grown", "ONE\nTWO\n", "ONE\nTWO\nTHREE\nFOUR\n", {"ONE", "TWO"}, true},
      // Cut where the size ends: the rest of a line, the LF of a CR LF.
      {"grown in a line", "ONE\nTW", "ONE\nTWO\nTHREE\n", {"ONE", "TW"}, true},
      {"grown after a CR", "ONE\r", "ONE\r\nTWO\r\n", {"ONE"}, true},
      {"shrunk", "ONE\nTWO\nTHREE\n", "ONE\n", {"ONE"}, true},
      // The text ends at a Ctrl-Z, yet the size still tells.
      {"grown after a Ctrl-Z", "ONE\n\x1a", "ONE\n\x1aMORE", {"ONE"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.write("log.txt", c.atOpen);
    PcTextReader reader;
    ASSERT_TRUE(reader.open("log.txt", nullptr));
    dir.write("log.txt", c.later);  // rewritten in place, as a log writer appends
    std::vector<std::string> lines;
    std::string line;
    while (reader.nextLine(&line)) lines.push_back(line);
    EXPECT_EQ(c.lines, lines);
    EXPECT_EQ(static_cast<int64_t>(c.atOpen.size()), reader.size());
    EXPECT_EQ(c.changed, reader.changedWhileRead());
    EXPECT_EQ(static_cast<int64_t>(c.later.size()), reader.sizeAtEnd());
    EXPECT_EQ("", reader.error());
  }
}

TEST(PcTextReaderTest, SizeCountsEveryByteAndLongFilesReadAcrossBlocks) {
  std::string body;
  for (int i = 0; i < 20000; ++i) body += "LINE " + std::to_string(i) + "\r\n";
  int64_t size = 0;
  std::vector<std::string> lines = linesOf(body + "\0\x1aTAIL"s, &size);
  // The tail is 6 bytes: a NUL, a Ctrl-Z and "TAIL". They count in the size but add no line.
  EXPECT_EQ(static_cast<int64_t>(body.size()) + 6, size);
  ASSERT_EQ(20000u, lines.size());
  EXPECT_EQ("LINE 19999", lines.back());
  // A CR LF split across the block boundary.
  std::string split(65535, 'A');
  // The 65,535 letters and the CR fill the first block exactly, so the reader must fetch the next
  // one to find the LF it has to skip.
  EXPECT_EQ((std::vector<std::string>{split, "B"}), linesOf(split + "\r\nB"));
}

TEST(PcTextReaderTest, PositionIsTheBytesTakenByTheLinesHandedOut) {
  // Line ends of each kind, a CR LF split across the block boundary, and a
  // last line without a line end.
  std::vector<std::string> pieces = {
      std::string(65535, 'A') + "\r", "\nB\n", "C\r", "D\n\r", "\r\n", "LAST"};
  std::string bytes;
  for (const std::string& piece : pieces) bytes += piece;
  std::vector<int64_t> want = {
      65537, 65539, 65541, 65543, 65544, 65546, static_cast<int64_t>(bytes.size())};
  ScratchDir dir;
  dir.write("f.txt", bytes);
  PcTextReader reader;
  ASSERT_TRUE(reader.open("f.txt", nullptr));
  EXPECT_EQ(0, reader.position());
  std::vector<int64_t> got;
  std::string line;
  while (reader.nextLine(&line)) got.push_back(reader.position());
  EXPECT_EQ(want, got);
  EXPECT_EQ(reader.size(), reader.position());
}

TEST(PcTextReaderTest, OpenRefusesWhatIsNoRegularFile) {
  ScratchDir dir;
  dir.makeDir("d");
  PcTextReader reader;
  EXPECT_EQ("No such file or directory", openError(reader, "none.txt"));
  EXPECT_EQ("Is a directory", openError(reader, "d"));
  // This device would open without trouble, so the refusal has to come from a look at the kind of
  // file.
  EXPECT_EQ("Not a regular file", openError(reader, "/dev/null"));
}

}  // namespace
