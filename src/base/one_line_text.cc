/*
 * Turns text into a single line by replacing line ends, and reports what had to change.
 */
#include "base/one_line_text.h"

std::string lineEndsAsBlanks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    out += c == '\r' || c == '\n' ? ' ' : c;
  }
  return out;
}

bool holdsLineEnd(std::string_view text) {
  for (char c : text)
    if (c == '\r' || c == '\n') return true;
  return false;
}

LinkValue linkValue(const std::string& text) {
  LinkValue value;
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    if (c == '\0')
      value.nulsDropped = true;
    else
      kept += c;
  }
  // NULs go first, so a CR and LF parted only by a NUL become one blank. Comparing with kept
  // leaves dropped NULs out of lineEndsChanged.
  value.text = lineEndsAsBlanks(kept);
  value.lineEndsChanged = value.text != kept;
  return value;
}
