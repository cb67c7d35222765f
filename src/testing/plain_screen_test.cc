/*
 * Runs a table of raw outputs through plainScreen() and compares each with the expected text; the
 * first two rows reach the same text from different sequences.
 */
#include "testing/plain_screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PlainScreenTest, WineAndLinuxOutputOfOneScreenReadAlike) {
  struct Case {
    const char* what;
    std::string output;
    std::string plain;
  };
  // Some literals are split after \x1b because a hex escape takes in every hex digit that follows,
  // so a 7 or 8 would join it.
  const std::vector<Case> cases = {
      {"Linux", "\x1b[H\x1b[2J\aMENU\r\n\r\n<ESC> = EXIT\r\n", "MENU\n\n<ESC> = EXIT\n"},
      {"wine", "\x1b[?25l\x1b[H\x1b[2JMENU\r\r\n\r\r\n<ESC> = EXIT\r\r\n\x1b[?25h",
       "MENU\n\n<ESC> = EXIT\n"},
      {"a trailing blank as a cursor move", "name >\x1b[K\x1b[1C\x1b[?25hJOB12", "name > JOB12"},
      {"a longer move", "a\x1b[3Cb\x1b[Cc", "a   b c"},
      {"a window title", "\x1b]0;linkfix\a\x1b]2;x\x1b\\text", "text"},
      {"ESC with one byte",
       "\x1b"
       "7a\x1b"
       "8b",
       "ab"},
      {"cable text shown inert stays", "^[<9B>\xe9", "^[<9B>\xe9"},
      {"a sequence cut short at the end", "ok\x1b[?25", "ok"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.plain, plainScreen(c.output)) << c.what;
}

}  // namespace
