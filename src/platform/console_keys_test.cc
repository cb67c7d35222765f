/*
 * Table-driven checks of decodeKey() and editLine(), run without a console. One table sends whole
 * byte strings through keysOf(), which calls decodeKey() with `more` false until nothing is left.
 * Another makes a single call per string with `more` true, to see whether the decoder waits. The
 * last feeds ready-made keys to editLine() and compares the line, the echo and whether the line
 * ended.
 */
#include "platform/console_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const Key kEscKey(1, kEsc);

// Builds the key that decodeKey() gives for an escape sequence. The braces matter: in parentheses
// the NUL would be a repeat count of zero and the key would be empty.
Key none(char code) { return Key{'\0', code}; }

/// The keys in `bytes`, all of which have arrived.
std::vector<Key> keysOf(std::string bytes) {
  std::vector<Key> keys;
  while (!bytes.empty()) {
    Key key;
    size_t used = decodeKey(bytes, false, &key);
    EXPECT_GT(used, 0u) << testing::PrintToString(bytes);
    // A length of zero would erase nothing and repeat the same call for ever, so the loop is left
    // once the expectation has failed.
    if (used == 0) break;
    keys.push_back(key);
    bytes.erase(0, used);
  }
  return keys;
}

// In "\x1b[1\r" the scan starts at index 2, passes '1' and stops at the CR at index 3. Three bytes
// therefore make the cut-short key, and the CR is decoded afresh as the next one.
TEST(ConsoleKeysTest, BytesAreKeysAndAnEscapeSequenceIsOneKey) {
  struct Case {
    std::string bytes;
    std::vector<Key> keys;
  } cases[] = {
      {"a", {"a"}},
      {"\x1b", {kEscKey}},
      {"\x1b\x1b", {kEscKey, kEscKey}},
      {"\x1bx", {kEscKey, "x"}},                            // Alt+x
      {"\x1b[A", {none('A')}},                              // arrow up
      {"\x1bOP", {none('P')}},                              // F1 (SS3)
      {"\x1b[15~", {none('~')}},                            // F5
      {"\x1b[1;5C", {none('C')}},                           // Ctrl+right
      {"\x1b[[A", {none('A')}},                             // F1 on the Linux console
      {"\x1b[?25h", {none('h')}},                           // private parameters
      {"a\x1b[Bb", {"a", none('B'), "b"}},                  //
      {"\x1b[1\r", {none('['), "\r"}},                      // cut short by another key's byte
      {"\x1b[1\x1b[A", {none('['), none('A')}},             // cut short by the next sequence
      {"\x1b[12", {none('[')}},                             // never finished
      {"\x1bO", {none('O')}},                               //
      {"\x1b[[", {none('[')}},                              //
      {"\x1b[\xff", {none('['), "\xff"}},                   //
      {std::string("\0\x1b", 2), {Key(1, '\0'), kEscKey}},  // NUL is an ordinary byte
  };
  for (const Case& c : cases) EXPECT_EQ(c.keys, keysOf(c.bytes)) << testing::PrintToString(c.bytes);
}

// Waiting ends as soon as the bytes decide the key, even when the sequence is broken: "\x1b[1\r"
// takes 3 bytes at once, while "\x1b[1;5" still lacks a final byte and takes 0.
TEST(ConsoleKeysTest, AKeyThatMayGoOnWaitsForMoreBytes) {
  struct Case {
    std::string bytes;
    size_t used;  // 0: undecided while more may come
  } cases[] = {
      {"\x1b", 0},   {"\x1b[", 0}, {"\x1b[1;5", 0}, {"\x1bO", 0},    {"\x1b[[", 0},
      {"\x1b[A", 3}, {"\x1bx", 1}, {"\x1b[1x", 4},  {"\x1b[1\r", 3}, {"x\x1b", 1},
  };
  for (const Case& c : cases) {
    Key key;
    EXPECT_EQ(c.used, decodeKey(c.bytes, true, &key)) << testing::PrintToString(c.bytes);
  }
}

// The echo records all output, so erased characters stay in it, and a DEL on an empty line adds
// nothing. A UTF-8 character comes as one key per byte, yet one DEL removes it whole with a single
// "\b \b".
TEST(ConsoleKeysTest, TypedKeysMakeTheLineAndItsEcho) {
  struct Case {
    std::vector<Key> keys;
    std::string line;
    std::string echo;
    bool ended;
  } cases[] = {
      {{"a", "b", "\r"}, "ab", "ab", true},
      {{"a", "\n"}, "a", "a", true},
      {{"\x7f", "a", "b", "\x7f", "c", "\b", "d"}, "ad", "ab\b \bc\b \bd", false},
      {{"x", none('A'), "\x01", "\t", kEscKey, "y"}, "xy", "xy", false},  // other keys pass
      {{"x", "\xc3", "\xa9", "\x7f"}, "x", "x\xc3\xa9\b \b", false},      // a whole character
      {{"\xe2", "\x82", "\xac", "\x7f"}, "", "\xe2\x82\xac\b \b", false},
      {{"x", "\xa9", "\x7f"}, "x", "x\xa9\b \b", false},  // a stray byte alone
      {{"\xc3", "\x7f"}, "", "\xc3\b \b", false},         // a cut sequence
      {{"\xc3", "\xa9", "\xa9", "\x7f"}, "\xc3\xa9", "\xc3\xa9\xa9\b \b", false},
  };
  for (const Case& c : cases) {
    std::string line;
    std::string echo;
    bool ended = false;
    for (const Key& key : c.keys) {
      ASSERT_FALSE(ended) << c.line;
      ended = editLine(&line, key, &echo);
    }
    EXPECT_EQ(c.line, line);
    EXPECT_EQ(c.echo, echo) << c.line;
    EXPECT_EQ(c.ended, ended) << c.line;
  }
}

}  // namespace
