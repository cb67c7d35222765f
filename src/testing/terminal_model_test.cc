/*
 * Feeds byte strings to small TerminalModel screens and compares the text, cursor, scroll region
 * and titles they then hold with the expected ones. Rows in the escape sequences count from 1,
 * while cursorRow(), scrollBottom() and row() count from 0.
 */
#include "testing/terminal_model.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalModelTest, LinesScrollInsideTheRegionAndLeaveTheBottomRowStanding) {
  TerminalModel t(4, 20);
  // The region is rows 1 to 3; the bottom row is written with the cursor saved.
  t.feed("\x1b[1;3r\0337\x1b[4;1Hbottom\0338");
  EXPECT_EQ(t.cursorRow(), 0);
  // The last two line feeds come on the region's bottom row, so each scrolls rows 1 to 3 up by
  // one: "one" and "two" go, and the cursor stays in the region.
  t.feed("one\r\ntwo\r\nthree\r\nfour\r\n");
  EXPECT_EQ(t.text(), "three\nfour\n\nbottom\n");
  EXPECT_EQ(t.cursorRow(), 2);
  EXPECT_EQ(t.scrollBottom(), 2);
  t.feed("\x1b[r");
  EXPECT_TRUE(t.regionIsWholeScreen());
  t.feed("\x1b[4;1H\x1b[2K");
  EXPECT_EQ(t.bottomRow(), "");
}

TEST(TerminalModelTest, ScreenEditsApplyAsAnEmulatorDoes) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"clear and home", "abc\r\ndef\x1b[H\x1b[2Jx", "x\n"},
      {"erase to the line end", "abcdef\x1b[3D\x1b[K", "abc\n"},
      {"erase the rest of the screen", "a\r\nb\r\nc\x1b[2;1H\x1b[J", "a\n"},
      {"index at the bottom scrolls", "a\r\nb\r\nc\033D\033Dd", "c\n\n d\n"},
      {"moves", "\x1b[2;3Hx\x1b[Ay\x1b[2Bz", "   y\n  x\n    z\n"},
      {"wrap at the right edge", "0123456789ab", "0123456789\nab\n"},
      {"colours and cursor modes change nothing", "\x1b[1ma\x1b[0m\x1b[?25lb\x1b[?25h", "ab\n"},
      {"a sequence split between writes", "a\x1b", "a\n"},
  };
  for (const Case& c : cases) {
    TerminalModel t(3, 10);
    t.feed(c.bytes);
    EXPECT_EQ(t.text(), c.text) << c.what;
  }
  // Parsing must carry over from one feed() to the next: the cursor move is cut after its bracket,
  // the title inside its text.
  TerminalModel split(3, 10);
  split.feed("a\x1b[");
  split.feed("2;1Hb\x1b]2;ti");
  split.feed("tle\a");
  EXPECT_EQ(split.text(), "a\nb\n");
  EXPECT_EQ(split.title(), "title");
}

TEST(TerminalModelTest, TitlesArePushedAndPoppedAndAResizeResetsTheRegion) {
  TerminalModel t(5, 10);
  t.feed("\x1b]0;shell\a\x1b[22;2t\x1b]2;busy\x1b\\");
  EXPECT_EQ(t.title(), "busy");
  EXPECT_EQ(t.titlesPushed(), 1u);
  t.feed("\x1b[23;2t");
  EXPECT_EQ(t.title(), "shell");
  EXPECT_EQ(t.titlesPushed(), 0u);

  t.feed("\x1b[1;4rtop\x1b[5;1Hlast");
  // The cursor stood on row index 4, which three rows no longer have, so it moves to the last one,
  // 2.
  t.resize(3, 8);
  EXPECT_TRUE(t.regionIsWholeScreen());
  EXPECT_EQ(t.cursorRow(), 2);
  EXPECT_EQ(t.row(0), "top");
}

}  // namespace
