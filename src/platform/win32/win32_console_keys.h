#ifndef PLATFORM_WIN32_CONSOLE_KEYS_H_
#define PLATFORM_WIN32_CONSOLE_KEYS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"

/// Turning the key events of a Windows console into the keys that the Linux
/// console gives for the same presses, without any input or output (so it is
/// tested everywhere).

/// The fields of one KEY_EVENT_RECORD that the keys depend on.
struct ConsoleKeyEvent {
  bool keyDown = true;
  uint16_t repeatCount = 1;
  uint16_t virtualKey = 0;
  char16_t character = 0;    ///< UTF-16 code unit; 0 for a key without one
  uint32_t controlKeys = 0;  ///< the dwControlKeyState bits
};

/// The dwControlKeyState bits and virtual keys that the decoding looks at
/// (their values in <windows.h>).
const uint32_t kRightAltPressed = 0x0001;
const uint32_t kLeftAltPressed = 0x0002;
const uint32_t kRightCtrlPressed = 0x0004;
const uint32_t kLeftCtrlPressed = 0x0008;
const uint16_t kVirtualKeyEscape = 27;

/// Decodes a console's key events, one after another.
///
/// - ESC is the virtual key 27, whatever character the event carries (wine
///   gives it none).
/// - A key with a character gives the bytes of the program's encoding of it
///   (UTF-8 unless the decoder is given another), one key a byte, as the
///   bytes of a terminal are keys on Linux; a pair of surrogates that arrives
///   in two events is one character. Alt with a character (but not
///   AltGr, which is Ctrl and Alt together) gives ESC and then the
///   character, as a Linux terminal sends it.
/// - A key without a character gives the two-byte key of the Linux console
///   for the escape sequence a terminal sends for it: arrows "\0A" to "\0D",
///   Home "\0H", End "\0F", the middle key of the keypad "\0E", F1 to F4
///   "\0P" to "\0S", and "\0~" for Insert, Delete, Page Up, Page Down, F5 to
///   F24 and every other key; no question accepts any of them. Ctrl+Space
///   (or Ctrl+@) gives NUL. Shift, Ctrl, Alt, the Windows keys and the lock
///   keys alone give nothing.
/// - A key held down repeats its keys repeatCount times. A released key gives
///   nothing, except the release of Alt after a character typed as Alt and
///   keypad digits, which gives that character (the digits themselves give
///   nothing).
class ConsoleKeyDecoder {
 public:
  /// The bytes of a character (a Unicode code point) in the program's text.
  typedef std::function<std::string(uint32_t codePoint)> Encoder;

  ConsoleKeyDecoder();
  explicit ConsoleKeyDecoder(Encoder encode) : encode_(std::move(encode)) {}

  /// Appends the keys of `event` to *keys.
  void decode(const ConsoleKeyEvent& event, std::vector<Key>* keys);

 private:
  void appendCharacter(uint32_t codePoint, bool alt, int repeat, std::vector<Key>* keys);

  Encoder encode_;
  char16_t highSurrogate_ = 0;  ///< the first half of a pair, waiting for its second
};

#endif  // PLATFORM_WIN32_CONSOLE_KEYS_H_
