/*
 * Rewrites control bytes as visible marks; the same test serves the scan for unchanged text and
 * the rewriting.
 */
#include "base/screen_text.h"

namespace {

bool shownAsItIs(unsigned char b) {
  // The subtraction wraps below 0x20 (0x1F gives 0xFF), so one comparison admits just 0x20 to
  // 0x7E.
  return static_cast<unsigned char>(b - 0x20) < 0x5F || b >= 0xA0 || b == '\t';
}

}  // namespace

std::string screenText(const std::string& bytes) {
  // Most lines hold nothing to change.
  size_t plain = 0;
  while (plain < bytes.size() && shownAsItIs(static_cast<unsigned char>(bytes[plain]))) ++plain;
  if (plain == bytes.size()) return bytes;
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    unsigned char b = static_cast<unsigned char>(c);
    if (shownAsItIs(b)) {
      out += c;
    } else if (b < 0x20 || b == 0x7F) {
      out += '^';
      // Flipping bit 6 gives the caret's partner: 0x1B becomes '[', 0x7F becomes '?'.
      out += static_cast<char>(b ^ 0x40);
    } else {
      out += '<';
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
      out += '>';
    }
  }
  return out;
}
