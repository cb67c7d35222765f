#include "platform/win32/win32_console_keys.h"

namespace {

// Virtual keys (their values in <windows.h>).
const uint16_t kShift = 0x10, kControl = 0x11, kMenu = 0x12, kPause = 0x13, kCapital = 0x14;
const uint16_t kSpace = 0x20, kPrior = 0x21, kNext = 0x22, kEnd = 0x23, kHome = 0x24;
const uint16_t kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
const uint16_t kClear = 0x0C, kLeftWin = 0x5B, kRightWin = 0x5C, kApps = 0x5D;
const uint16_t kNumpad0 = 0x60, kNumpad9 = 0x69;
const uint16_t kF1 = 0x70, kF4 = 0x73;
const uint16_t kNumLock = 0x90, kScroll = 0x91;
const uint16_t kLeftShift = 0xA0, kRightMenu = 0xA5;
const uint16_t kCancel = 0x03;  // Ctrl+Break: the console's control handler has it

bool isModifierOrLock(uint16_t vk) {
  return vk == kShift || vk == kControl || vk == kMenu || vk == kCapital || vk == kNumLock ||
         vk == kScroll || vk == kLeftWin || vk == kRightWin || vk == kApps || vk == kPause ||
         vk == kCancel || (vk >= kLeftShift && vk <= kRightMenu);
}

/// The final byte of the escape sequence a terminal sends for a key without
/// a character: what decodeKey() makes the second byte of the key.
char finalByteOf(uint16_t vk) {
  switch (vk) {
    case kUp:
      return 'A';
    case kDown:
      return 'B';
    case kRight:
      return 'C';
    case kLeft:
      return 'D';
    case kClear:
      return 'E';
    case kEnd:
      return 'F';
    case kHome:
      return 'H';
    case kPrior:
    case kNext:
    default:
      if (vk >= kF1 && vk <= kF4) return static_cast<char>('P' + (vk - kF1));
      return '~';
  }
}

std::string utf8(uint32_t c) {
  std::string out;
  auto put = [&out](uint32_t byte) { out += static_cast<char>(byte); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

ConsoleKeyDecoder::ConsoleKeyDecoder() : encode_(utf8) {}

void ConsoleKeyDecoder::appendCharacter(uint32_t codePoint, bool alt, int repeat,
                                        std::vector<Key>* keys) {
  for (int i = 0; i < repeat; ++i) {
    if (alt) keys->push_back(Key(1, kEsc));
    for (char byte : encode_(codePoint)) keys->push_back(Key(1, byte));
  }
}

void ConsoleKeyDecoder::decode(const ConsoleKeyEvent& event, std::vector<Key>* keys) {
  int repeat = event.repeatCount > 0 ? event.repeatCount : 1;
  char16_t c = event.character;
  if (!event.keyDown) {
    // Alt and digits on the keypad type the character when Alt is let go.
    if (event.virtualKey == kMenu && c != 0) appendCharacter(c, false, 1, keys);
    return;
  }
  if (event.virtualKey == kVirtualKeyEscape) {
    highSurrogate_ = 0;
    for (int i = 0; i < repeat; ++i) keys->push_back(Key(1, kEsc));
    return;
  }
  bool altHeld = event.controlKeys & (kLeftAltPressed | kRightAltPressed);
  if (c == 0) {
    if (isModifierOrLock(event.virtualKey)) return;
    // Keypad digits with Alt compose a character, typed when Alt is let go.
    if (altHeld && event.virtualKey >= kNumpad0 && event.virtualKey <= kNumpad9) return;
    highSurrogate_ = 0;
    bool ctrl = event.controlKeys & (kLeftCtrlPressed | kRightCtrlPressed);
    Key key = ctrl && (event.virtualKey == kSpace || event.virtualKey == '2')
                  ? Key(1, '\0')
                  : Key(1, '\0') + finalByteOf(event.virtualKey);
    for (int i = 0; i < repeat; ++i) keys->push_back(key);
    return;
  }
  if (c >= 0xD800 && c < 0xDC00) {
    highSurrogate_ = c;
    return;
  }
  uint32_t codePoint = c;
  if (c >= 0xDC00 && c < 0xE000) {
    if (highSurrogate_ == 0) return;  // half a pair: no character
    codePoint = 0x10000 + ((static_cast<uint32_t>(highSurrogate_) - 0xD800) << 10) + (c - 0xDC00);
  }
  highSurrogate_ = 0;
  bool ctrl = event.controlKeys & (kLeftCtrlPressed | kRightCtrlPressed);
  bool alt = altHeld && !ctrl;
  appendCharacter(codePoint, alt, repeat, keys);
}
