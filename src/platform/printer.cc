/*
 * Carries the column from call to call, so that a line built from several pieces still wraps at
 * 80.
 */
#include "platform/printer.h"

std::string PrintFormatter::text(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 40 + 2);
  for (char c : text) {
    // The break waits for the 81st character: exactly 80 and then line() give one CR LF, not an
    // extra blank line.
    if (column_ == 80) {
      out += "\r\n";
      column_ = 0;
    }
    out += c;
    ++column_;
  }
  return out;
}

std::string PrintFormatter::line(const std::string& line) {
  std::string out = text(line);
  out += "\r\n";
  column_ = 0;
  return out;
}

std::string PrintFormatter::formFeed() {
  column_ = 0;
  return "\f";
}
