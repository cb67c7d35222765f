#include "csvfile/csv_line.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

/// True when the quote at `open` is closed later on the line: by a quote
/// that is not one of a doubled pair.
bool closedOnTheLine(const std::string& line, size_t open) {
  for (size_t i = open + 1; i < line.size(); ++i) {
    if (line[i] != '"') continue;
    if (i + 1 < line.size() && line[i + 1] == '"') {
      ++i;
      continue;
    }
    return true;
  }
  return false;
}

/// Reads one field from *at up to the next comma outside quotes and moves
/// *at behind that comma. Returns false when the line ended instead. Text in
/// quotes is kept as it is; blanks outside them are dropped. A quote that is
/// not closed on the line is an ordinary character.
bool readField(const std::string& line, size_t* at, std::string* field) {
  std::string text;
  size_t i = *at;
  while (i < line.size() && isBlank(line[i])) ++i;
  bool quoted = i < line.size() && line[i] == '"' && closedOnTheLine(line, i);
  if (quoted) {
    ++i;
    while (i < line.size()) {
      if (line[i] == '"') {
        if (i + 1 < line.size() && line[i + 1] == '"') {
          text += '"';
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      text += line[i++];
    }
  }
  size_t quotedEnd = text.size();
  while (i < line.size() && line[i] != ',') text += line[i++];
  if (quoted) {
    // Blanks after the closing quote are dropped; the quoted text stays whole.
    size_t end = text.size();
    while (end > quotedEnd && isBlank(text[end - 1])) --end;
    text.erase(end);
    *field = text;
  } else {
    *field = trimmed(text);
  }
  if (i >= line.size()) {
    *at = line.size();
    return false;
  }
  *at = i + 1;
  return true;
}

/// A description that is one quoted text loses its quotes; any other stays.
std::string unquotedDescription(const std::string& text) {
  std::string t = trimmed(text);
  if (t.size() < 2 || t.front() != '"' || t.back() != '"') return text;
  std::string inner;
  for (size_t i = 1; i + 1 < t.size(); ++i) {
    if (t[i] == '"') {
      if (i + 2 < t.size() && t[i + 1] == '"') {
        inner += '"';
        ++i;
        continue;
      }
      return text;  // a lone quote inside: not one quoted text
    }
    inner += t[i];
  }
  return inner;
}

}  // namespace

PointTexts parseCsvLine(const std::string& line, bool* complete) {
  PointTexts out;
  std::string* fields[] = {&out.number, &out.north, &out.east, &out.elevation};
  size_t at = 0;
  if (complete) *complete = false;
  for (std::string* field : fields)
    if (!readField(line, &at, field)) return out;
  if (complete) *complete = true;
  out.description = unquotedDescription(line.substr(at));
  return out;
}

std::string csvField(const std::string& text, char separator) {
  const char special[] = {separator, '"', '\r', '\n', '\0'};
  if (text.find_first_of(special) == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}
