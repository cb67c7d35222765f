#include "base/screen_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenTextTest, ControlsBecomeVisibleAndEverythingElseStays) {
  struct Case {
    std::string received;
    std::string shown;
  } cases[] = {
      {"IRON PIN 12.5", "IRON PIN 12.5"},
      {"", ""},
      {"\x1b[>q", "^[[>q"},  // a terminal query: its answer would read as ESC
      {"\x1b]0;title\a", "^[]0;title^G"},
      {std::string("A\0B", 3), "A^@B"},
      {"\r\n\b\x1f", "^M^J^H^_"},
      {"\x7f", "^?"},
      {"A\tB", "A\tB"},
      {"\x9b"
       "2J\x80\x9f",
       "<9B>2J<80><9F>"},                // 8-bit CSI and the other C1 controls
      {"\xa0\xe9\xff", "\xa0\xe9\xff"},  // printable 8-bit characters
      {"\xc2\x9b", "\xc2<9B>"},          // C1 in UTF-8 form breaks apart
      {"^[ <9B>", "^[ <9B>"},            // look-alikes are left alone
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.shown, screenText(c.received)) << testing::PrintToString(c.received);
}

TEST(ScreenTextTest, NoByteBelowSpaceOrInTheC1RangeSurvives) {
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  for (char c : screenText(every)) {
    unsigned char b = static_cast<unsigned char>(c);
    EXPECT_TRUE(b == '\t' || (b >= 0x20 && b != 0x7F && (b < 0x80 || b >= 0xA0))) << int(b);
  }
}

}  // namespace
