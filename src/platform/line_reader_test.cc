/*
 * Writes files into a scratch folder and reads them back through LineReader, covering the kinds of
 * line end, a CR LF split between two buffer loads, overlong lines and rewinding.
 */
#include "platform/line_reader.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "testing/file_bytes.h"
#include "testing/scratch_dir.h"

namespace {

struct LineReaderTest : testing::Test {
  std::vector<std::string> lines(const std::string& bytes) {
    std::string path = dir + "/f";
    writeFile(path, bytes);
    LineReader r;
    EXPECT_TRUE(r.open(path));
    std::vector<std::string> got;
    std::string line;
    // Whenever atEnd() denies the end, readLine() must succeed; after the loop it must fail.
    while (!r.atEnd()) {
      EXPECT_TRUE(r.readLine(&line));
      got.push_back(line);
    }
    EXPECT_FALSE(r.readLine(&line));
    return got;
  }
  ScratchDir scratch;
  // Has to stay below `scratch`, because members are initialized in the order of their
  // declaration.
  std::string dir = scratch.path();
};

using Lines = std::vector<std::string>;

TEST_F(LineReaderTest, LineEnds) {
  EXPECT_EQ(Lines({}), lines(""));
  EXPECT_EQ(Lines({"a", "b"}), lines("a\r\nb\r\n"));
  EXPECT_EQ(Lines({"a", "b"}), lines("a\nb"));
  EXPECT_EQ(Lines({"a", "b", "", "c"}), lines("a\rb\n\r\nc\r\n"));
  EXPECT_EQ(Lines({""}), lines("\r\n"));
  // Only CR followed by LF is joined; in this order they end two empty lines.
  EXPECT_EQ(Lines({"", ""}), lines("\n\r"));
  EXPECT_EQ(Lines({"x\ty\x1b"}), lines("x\ty\x1b"));
}

TEST_F(LineReaderTest, CrLfAcrossTheBufferAndLongLines) {
  std::string first(65535, 'a');  // its CR is the last byte of the first read
  EXPECT_EQ(Lines({first, "b"}), lines(first + "\r\nb\r\n"));

  std::string huge(LineReader::kMaxLine + 100000, 'x');
  // The 100000 characters over the limit must vanish without spilling into the following line.
  Lines got = lines(huge + "\r\nnext\r\n");
  ASSERT_EQ(2u, got.size());
  EXPECT_EQ(LineReader::kMaxLine, got[0].size());
  EXPECT_EQ("next", got[1]);
}

TEST_F(LineReaderTest, Rewind) {
  std::string path = dir + "/r";
  writeFile(path, "1\r\n2\r\n");
  LineReader r;
  ASSERT_TRUE(r.open(path));
  std::string line;
  ASSERT_TRUE(r.readLine(&line));
  ASSERT_TRUE(r.readLine(&line));
  EXPECT_TRUE(r.atEnd());
  // Rewinding must also work after the end was reached, when the buffer is used up.
  ASSERT_TRUE(r.rewind());
  ASSERT_TRUE(r.readLine(&line));
  EXPECT_EQ("1", line);
}

}  // namespace
