/*
 * Rewrites bytes one at a time, without regard to their neighbours, so that control codes show as
 * printable text.
 */
#include "base/screen_text.h"

std::string screenText(const std::string& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b == '\t' || (b >= 0x20 && b < 0x7F) || b >= 0xA0) {
      out += c;
    } else if (b < 0x20 || b == 0x7F) {
      out += '^';
      // Flipping this bit turns 0x1B into '[' and 0x7F into '?'.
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
