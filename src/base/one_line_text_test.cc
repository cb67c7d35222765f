/*
 * Checks that line ends turn into blanks one for one, with CR LF counted as one, and that
 * linkValue also drops NULs and reports each kind of change. Each linkValue row checks the text
 * and both flags.
 */
#include "base/one_line_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

TEST(OneLineTextTest, LineEndsBecomeOneBlankEach) {
  struct Case {
    std::string text, want;
  } cases[] = {
      {"IRON PIN", "IRON PIN"},
      {"", ""},
      {"TWO\r\nLINES", "TWO LINES"},
      {"LF\nONLY", "LF ONLY"},
      {"CR\rONLY", "CR ONLY"},
      {"LF CR\n\rX", "LF CR  X"},  // LF CR is two line ends, not one pair
      {"\r\n\r\n", "  "},
      {"END\r", "END "},
      {"\n", " "},
      {"TAB\tSTAYS", "TAB\tSTAYS"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, lineEndsAsBlanks(c.text)) << c.text;
}

TEST(OneLineTextTest, LinkValuesHoldNoLineEndAndNoNul) {
  struct Case {
    // Rows with a NUL use the s suffix; a plain literal would end at the NUL when it becomes a
    // std::string.
    std::string text, want;
    bool lineEnds, nuls;
  } cases[] = {
      {"5000.25", "5000.25", false, false},
      {"", "", false, false},
      {"A\nB", "A B", true, false},
      {"A\0B"s, "AB", false, true},
      {"\0\0"s, "", false, true},
      // A NUL between CR and LF does not keep them apart.
      {"A\r\0\nB"s, "A B", true, true},
      {"  ", "  ", false, false},
  };
  for (const Case& c : cases) {
    LinkValue v = linkValue(c.text);
    EXPECT_EQ(c.want, v.text) << c.text;
    EXPECT_EQ(c.lineEnds, v.lineEndsChanged) << c.text;
    EXPECT_EQ(c.nuls, v.nulsDropped) << c.text;
    // The s suffix keeps the NUL in the search set too, so all three characters are looked for.
    EXPECT_EQ(std::string::npos, v.text.find_first_of("\r\n\0"s)) << c.text;
  }
}
