#include "platform/console_keys.h"

namespace {

bool isContinuation(unsigned char c) { return c >= 0x80 && c < 0xC0; }

/// Removes the last character: a whole UTF-8 sequence, or else one byte.
void eraseLastCharacter(std::string& line) {
  size_t start = line.size() - 1;
  while (start > 0 && line.size() - start < 4 &&
         isContinuation(static_cast<unsigned char>(line[start])))
    --start;
  unsigned char lead = static_cast<unsigned char>(line[start]);
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (start + length == line.size() && length > 1)
    line.erase(start);
  else
    line.pop_back();
}

/// The length of the escape sequence at the start of `s` (which begins with
/// ESC [ or ESC O) and its final byte; `complete` is false while the final
/// byte has not arrived. A byte that cannot be part of the sequence ends it
/// early, without a final byte (0).
size_t sequenceLength(const std::string& s, char* final, bool* complete) {
  *complete = true;
  *final = 0;
  size_t from = 2;
  if (s[1] == 'O' || (s.size() > 2 && s[2] == '[')) {
    // SS3, or the Linux console's function keys ESC [ [ A to ESC [ [ E: the
    // next byte is the final one.
    from = s[1] == 'O' ? 2 : 3;
    if (s.size() > from) {
      *final = s[from];
      return from + 1;
    }
  } else {
    for (size_t i = from; i < s.size(); ++i) {
      unsigned char b = static_cast<unsigned char>(s[i]);
      if (b >= 0x40 && b <= 0x7E) {
        *final = s[i];
        return i + 1;
      }
      if (b < 0x20 || b > 0x3F) return i;  // the byte of another key
    }
  }
  *complete = false;
  return s.size();
}

}  // namespace

size_t decodeKey(const std::string& bytes, bool more, Key* key) {
  char c = bytes[0];
  if (c != kEsc || (bytes.size() == 1 && !more) ||
      (bytes.size() > 1 && bytes[1] != '[' && bytes[1] != 'O')) {
    *key = Key(1, c);
    return 1;
  }
  if (bytes.size() == 1) return 0;
  bool complete;
  char final;
  size_t length = sequenceLength(bytes, &final, &complete);
  if (!complete && more) return 0;
  *key = Key(1, '\0');
  *key += final != 0 ? final : bytes[1];
  return length;
}

bool editLine(std::string* line, const Key& key, std::string* echo) {
  if (key == "\r" || key == "\n") return true;
  if (key == "\b" || key == "\x7f") {
    if (line->empty()) return false;
    eraseLastCharacter(*line);
    *echo += "\b \b";
  } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32) {
    *line += key;
    *echo += key;
  }
  return false;
}
