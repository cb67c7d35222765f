/*
 * Checks the PC text reader by running small byte strings, and a few long ones, through a real
 * file. A helper writes the bytes to a scratch file, reads it to its end and hands back the lines,
 * so most tests compare just bytes in and lines out. The first table holds to the rules for CR
 * line ends, the second to the switch to LF line ends. The rest looks at block boundaries, the
 * byte count and paths that may not be opened.
 */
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

// Fails the test itself when the file does not open or reading stops on an error. `size`, when
// given, gets the length the reader reports right after opening.
std::vector<std::string> linesOf(const std::string& bytes, int64_t* size = nullptr) {
  ScratchDir dir;
  dir.write("f.txt", bytes);
  PcTextReader reader;
  EXPECT_TRUE(reader.open("f.txt", nullptr));
  if (size) *size = reader.size();
  std::vector<std::string> lines;
  std::string line;
  while (reader.nextLine(&line)) lines.push_back(line);
  // nextLine() gives false at the end and on a read error alike; only error() tells the two apart.
  EXPECT_EQ("", reader.error());
  return lines;
}

// The `s` literals keep their NULs, which a plain literal would end at. In "ONE\n\n\rTWO\n\r\rX" a
// CR right after LFs stays in the line, but the second CR of "\r\r" follows a CR and so ends it.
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
      {"ONE\n\rTWO\r\nX", {"ONE\n\rTWO", "X"}},
      {"ONE\n\n\rTWO\n\r\rX", {"ONE\n\n\rTWO\n\r", "X"}},
      {"ONE\r\n\nTWO\r\n", {"ONE", "\nTWO"}},
      {"ONE\r\n\rTWO", {"ONE", "", "TWO"}},
      {"O\0N\0E\r\0\nT\0WO"s, {"ONE", "TWO"}},
      {"ONE\n\0\rTWO"s, {"ONE\n\rTWO"}},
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

TEST(PcTextReaderTest, AFileWithoutAnyCrHasLfLineEnds) {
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
      // One CR anywhere in the text: CR ends lines, an LF stays inside.
      {"ONE\nTWO\r\n", {"ONE\nTWO"}},
      {"ONE\nTWO\n\r", {"ONE\nTWO\n\r"}},
      {"ONE\nTWO\rTHREE\n", {"ONE\nTWO", "THREE\n"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.lines, linesOf(c.bytes)) << c.bytes;

  // The whole text is looked at, across blocks, before the first line.
  std::string lfLines;
  // These lines come to 208,890 bytes, more than three of the reader's 65,536-byte blocks.
  for (int i = 0; i < 20000; ++i) lfLines += "LINE " + std::to_string(i) + "\n";
  std::vector<std::string> lines = linesOf(lfLines);
  ASSERT_EQ(20000u, lines.size());
  EXPECT_EQ("LINE 0", lines.front());
  EXPECT_EQ("LINE 19999", lines.back());
  // The only CR now stands in the fourth block, yet it turns every LF before it into part of one
  // single line.
  EXPECT_EQ(Lines{lfLines + "END"}, linesOf(lfLines + "END\r\n"));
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
