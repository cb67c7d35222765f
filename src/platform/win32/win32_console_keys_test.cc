/*
 * Feeds hand-made key events to ConsoleKeyDecoder and compares the keys with those that
 * decodeKey() makes of the bytes a Linux terminal sends for the same presses. Small helpers build
 * the events and run a list of them through one fresh decoder, so a waiting high surrogate carries
 * over within a case but not between cases. The later tests cover what the table does not: the
 * two-byte form of keys without a character, another encoding, and broken surrogate pairs. The
 * events are plain structs, so no console is needed.
 */
#include "platform/win32/win32_console_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console_keys.h"

namespace {

ConsoleKeyEvent down(uint16_t vk, char16_t c, uint32_t control = 0, uint16_t repeat = 1) {
  ConsoleKeyEvent e;
  e.virtualKey = vk;
  e.character = c;
  e.controlKeys = control;
  e.repeatCount = repeat;
  return e;
}

// Goes through down() with its defaults, so a release carries no control bits, not even for Alt.
ConsoleKeyEvent up(uint16_t vk, char16_t c) {
  ConsoleKeyEvent e = down(vk, c);
  e.keyDown = false;
  return e;
}

// One decoder takes the whole list, since a surrogate pair or Alt with keypad digits spans several
// events.
std::vector<Key> decodeAll(const std::vector<ConsoleKeyEvent>& events) {
  ConsoleKeyDecoder decoder;
  std::vector<Key> keys;
  for (const ConsoleKeyEvent& e : events) decoder.decode(e, &keys);
  return keys;
}

/// The keys that decodeKey() makes of the bytes a Linux terminal sends.
std::vector<Key> linuxKeys(const std::string& bytes) {
  std::vector<Key> keys;
  // The count that decodeKey() returns moves `at` on, so "\x1b[A\x1b[A" gives two keys in two
  // steps of three bytes. A return of 0 would loop for ever.
  for (size_t at = 0; at < bytes.size();) {
    Key key;
    at += decodeKey(bytes.substr(at), false, &key);
    keys.push_back(key);
  }
  return keys;
}

// One row of the table. Empty linuxBytes mean that the presses give no key; a std::string can also
// hold the single NUL of Ctrl+Space, where a C string would end.
struct Press {
  const char* what;
  std::vector<ConsoleKeyEvent> events;
  std::string linuxBytes;  ///< what a Linux terminal sends for the same presses
};

// In the row with two events for one character, 0xD83D and 0xDE00 join as 0x10000 + (0x3D << 10) +
// 0x200 = 0x1F600, which is f0 9f 98 80 in UTF-8.
TEST(ConsoleKeyDecoderTest, EveryKeyIsTheKeyTheLinuxConsoleGives) {
  const uint32_t leftCtrl = kLeftCtrlPressed, leftAlt = kLeftAltPressed;
  const uint32_t kEnhanced = 0x0100;  // ENHANCED_KEY: the right-hand key of a pair
  const std::vector<Press> presses = {
      {"letter", {down('A', u'a')}, "a"},
      {"shifted letter", {down('A', u'A', 0x10)}, "A"},
      {"digit", {down('2', u'2')}, "2"},
      {"Enter", {down(0x0D, u'\r')}, "\r"},
      {"Backspace", {down(0x08, u'\b')}, "\b"},
      {"Tab", {down(0x09, u'\t')}, "\t"},
      {"ESC with its character", {down(27, u'\x1b')}, "\x1b"},
      {"ESC without a character, as wine gives it", {down(27, 0)}, "\x1b"},
      {"Ctrl+C as a key", {down('C', 3, leftCtrl)}, "\x03"},
      {"Ctrl+Z", {down('Z', 26, leftCtrl)}, "\x1a"},
      {"Ctrl+Space", {down(0x20, 0, leftCtrl)}, std::string(1, '\0')},
      {"arrow up", {down(0x26, 0)}, "\x1b[A"},
      {"arrow down", {down(0x28, 0)}, "\x1b[B"},
      {"arrow right", {down(0x27, 0)}, "\x1b[C"},
      {"arrow left", {down(0x25, 0)}, "\x1b[D"},
      {"Home", {down(0x24, 0)}, "\x1b[H"},
      {"End", {down(0x23, 0)}, "\x1b[F"},
      {"keypad 5 without Num Lock", {down(0x0C, 0)}, "\x1b[E"},
      {"F1", {down(0x70, 0)}, "\x1bOP"},
      {"F4", {down(0x73, 0)}, "\x1bOS"},
      {"F5", {down(0x74, 0)}, "\x1b[15~"},
      {"F12", {down(0x7B, 0)}, "\x1b[24~"},
      {"Insert", {down(0x2D, 0)}, "\x1b[2~"},
      {"Delete", {down(0x2E, 0)}, "\x1b[3~"},
      {"Page Up", {down(0x21, 0)}, "\x1b[5~"},
      {"Page Down", {down(0x22, 0)}, "\x1b[6~"},
      {"Alt+x", {down(0x12, 0, leftAlt), down('X', u'x', leftAlt)}, "\x1bx"},
      {"AltGr+q (Ctrl and Alt) types @", {down('Q', u'@', kRightAltPressed | leftCtrl)}, "@"},
      {"e acute", {down(0xDE, u'\u00e9')}, "\xc3\xa9"},
      {"euro sign", {down('E', u'\u20ac', kRightAltPressed | leftCtrl)}, "\xe2\x82\xac"},
      {"a character beyond 16 bits, in two events",
       {down(0, 0xD83D), down(0, 0xDE00)},
       "\xf0\x9f\x98\x80"},
      {"a held key repeats", {down('K', u'k', 0, 3)}, "kkk"},
      {"a held arrow repeats", {down(0x26, 0, 0, 2)}, "\x1b[A\x1b[A"},
      {"Shift, Ctrl, Alt, Caps Lock, Num Lock and the Windows key alone",
       {down(0x10, 0), down(0x11, 0), down(0x12, 0), down(0x14, 0), down(0x90, 0), down(0x5B, 0),
        down(0xA0, 0)},
       ""},
      {"right Alt alone: as Alt, as AltGr (with the left Ctrl it brings) and as its own key",
       {down(0x12, 0, kRightAltPressed | kEnhanced), up(0x12, 0),
        down(0x11, 0, leftCtrl | kRightAltPressed),
        down(0x12, 0, leftCtrl | kRightAltPressed | kEnhanced), up(0x12, 0), up(0x11, 0),
        down(0xA5, 0, kRightAltPressed), up(0xA5, 0)},
       ""},
      {"releases", {up('A', u'a'), up(27, 0), up(0x26, 0)}, ""},
      {"Alt and keypad digits type when Alt is let go",
       {down(0x12, 0, leftAlt), down(0x61, 0, leftAlt), up(0x61, 0), up(0x12, u'\u00e9')},
       "\xc3\xa9"},
  };
  for (const Press& p : presses) {
    EXPECT_EQ(linuxKeys(p.linuxBytes), decodeAll(p.events)) << p.what;
  }
}

TEST(ConsoleKeyDecoderTest, KeysWithoutACharacterAreTwoBytesThatNoAnswerTakes) {
  for (uint16_t vk : {0x26, 0x23, 0x70, 0x7B, 0x2E, 0x87}) {
    std::vector<Key> keys = decodeAll({down(vk, 0)});
    // Stops the test here when there is no key, as the lines below read keys[0].
    ASSERT_EQ(1u, keys.size()) << vk;
    EXPECT_EQ(2u, keys[0].size()) << vk;
    EXPECT_EQ('\0', keys[0][0]) << vk;
    std::string line, echo;
    EXPECT_FALSE(editLine(&line, keys[0], &echo)) << vk;
    EXPECT_EQ("", line) << vk;
  }
}

// U+00E9 is 233, below 256, and becomes the one byte e9; U+20AC is 8364 and becomes "?". The arrow
// keeps its two bytes whatever the encoder; its Key needs the length 2 because it begins with NUL.
TEST(ConsoleKeyDecoderTest, CharactersAreKeysOfTheProgramsEncoding) {
  // Latin-1, and "?" for what it cannot hold, as an 8-bit code page does.
  ConsoleKeyDecoder decoder(
      [](uint32_t c) { return c < 256 ? std::string(1, static_cast<char>(c)) : std::string("?"); });
  std::vector<Key> keys;
  decoder.decode(down(0xDE, u'\u00e9'), &keys);
  decoder.decode(down('E', u'\u20ac', kRightAltPressed | kLeftCtrlPressed), &keys);
  decoder.decode(down(0x26, 0), &keys);
  EXPECT_EQ((std::vector<Key>{"\xe9", "?", Key("\0A", 2)}), keys);
}

TEST(ConsoleKeyDecoderTest, AHalfSurrogatePairIsNoCharacter) {
  EXPECT_EQ(std::vector<Key>{}, decodeAll({down(0, 0xDE00)}));
  // A high half that another key interrupts is dropped.
  EXPECT_EQ(std::vector<Key>{"a"}, decodeAll({down(0, 0xD83D), down('A', u'a')}));
  // ESC drops the waiting half too, though it carries no character here, so the low half after it
  // finds nothing to join.
  EXPECT_EQ(std::vector<Key>{"\x1b"}, decodeAll({down(0, 0xD83D), down(27, 0), down(0, 0xDE00)}));
}

}  // namespace
