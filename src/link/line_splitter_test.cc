/*
 * Feeds the same character streams to LineSplitter in pieces of several sizes and expects the same
 * lines, count of cut lines and held characters each time. The split() helper alternates add() and
 * next() as a receiver would, which matters because a long line is cut in next(), not in add().
 * The later tests call both directly to look at the state between pieces.
 */
#include "link/line_splitter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// The lines `stream` gives when it arrives in pieces of `piece` characters
/// (0: all at once), each piece followed by a look for lines.
std::vector<std::string> split(LineSplitter& splitter, const std::string& stream, size_t piece) {
  std::vector<std::string> lines;
  std::string line;
  // For an empty stream this leaves 0, but the loop below then never runs, so it cannot hang.
  if (piece == 0) piece = stream.size();
  for (size_t at = 0; at < stream.size(); at += piece) {
    splitter.add(stream.substr(at, piece));
    while (splitter.next(&line)) lines.push_back(line);
  }
  return lines;
}

TEST(LineSplitterTest, LinesEndOnlyAtCrLfHoweverTheStreamIsCut) {
  const struct {
    std::string stream;
    std::vector<std::string> lines;
    std::string left;  ///< held for the next line
  } cases[] = {
      {"12\r\n\r\nA\rB\nC\r\nrest", {"12", "", "A\rB\nC"}, "rest"},
      {"\r\r\n\n\r\n", {"\r", "\n"}, ""},
      {"x\r", {}, "x\r"},
  };
  for (const auto& c : cases) {
    // Pieces of one character part every CR from its LF, so the splitter must join a pair across
    // two calls of add().
    for (size_t piece : {0, 1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << c.stream.size() << " characters, pieces of " << piece);
      // Longer than any stream here, so no line is ever cut.
      LineSplitter splitter(100);
      EXPECT_EQ(c.lines, split(splitter, c.stream, piece));
      EXPECT_EQ(c.left.size(), splitter.held());
      EXPECT_EQ(0, splitter.cutLines());
      // What was held is the start of the next line.
      splitter.add("\r\n");
      std::string line;
      ASSERT_TRUE(splitter.next(&line));
      EXPECT_EQ(c.left, line);
    }
  }
}

TEST(LineSplitterTest, ALineBeyondTheLimitKeepsItsStartAndDropsTheRestToItsEnd) {
  const struct {
    const char* name;
    std::string stream;
    std::vector<std::string> lines;
    int cut;
  } cases[] = {
      {"just the limit", "01234567\r\nnext\r\n", {"01234567", "next"}, 0},
      {"a lone CR at the limit", "0123456\r\r\nnext\r\n", {"0123456\r", "next"}, 0},
      {"one beyond", "012345678\r\nnext\r\n", {"01234567", "next"}, 1},
      {"far beyond", std::string(5000, 'x') + "\r\nnext\r\n", {"xxxxxxxx", "next"}, 1},
      {"CR and LF alone in the dropped part",
       "0123456789\r\rx\n\n\r\nok\r\n",
       {"01234567", "ok"},
       1},
      {"the CR LF just after the limit", "0123456789\r\nok\r\n", {"01234567", "ok"}, 1},
      {"two long lines", "0123456789\r\nabcdefghij\r\n\r\n", {"01234567", "abcdefgh", ""}, 2},
  };
  for (const auto& c : cases) {
    // The size decides where the cut happens: a line arriving whole is shortened as next() returns
    // it, one arriving in parts is cut while its end is still to come.
    for (size_t piece : {0, 1, 2, 7, 4096}) {
      SCOPED_TRACE(testing::Message() << c.name << ", pieces of " << piece);
      LineSplitter splitter(8);
      EXPECT_EQ(c.lines, split(splitter, c.stream, piece));
      // Counted once per line on either path, as a line already cut is held at exactly 8
      // characters and no longer exceeds the limit.
      EXPECT_EQ(c.cut, splitter.cutLines());
      EXPECT_EQ(0u, splitter.held());
    }
  }
}

TEST(LineSplitterTest, ACableThatNeverEndsItsLineHoldsNoMoreThanTheLimitAndAPiece) {
  LineSplitter splitter(64);
  std::string line;
  const std::string piece(4096, 'z');
  for (int i = 0; i < 1000; ++i) {  // 4 MB without a line end
    splitter.add(piece);
    ASSERT_FALSE(splitter.next(&line));
    // The first piece is held whole until next() cuts it to 64; later ones are dropped inside
    // add().
    ASSERT_LE(splitter.held(), 64u + piece.size()) << i;
  }
  EXPECT_EQ(1, splitter.cutLines());  // told as soon as the line passed the limit
  EXPECT_EQ(64u, splitter.held());
  // One piece both ends the cut line and brings a whole new one, which must not be dropped with
  // the rest.
  splitter.add("\r\nafter\r\n");
  ASSERT_TRUE(splitter.next(&line));
  EXPECT_EQ(std::string(64, 'z'), line);
  ASSERT_TRUE(splitter.next(&line));
  EXPECT_EQ("after", line);
}

TEST(LineSplitterTest, ClearForgetsALineBeingCut) {
  LineSplitter splitter(4);
  std::string line;
  splitter.add("0123456789");
  // Needed to start the cutting. Without the clear() that follows, "ab" would be dropped as the
  // rest of the long line and "0123" returned.
  EXPECT_FALSE(splitter.next(&line));
  splitter.clear();
  splitter.add("ab\r\n");
  ASSERT_TRUE(splitter.next(&line));
  EXPECT_EQ("ab", line);
}

}  // namespace
