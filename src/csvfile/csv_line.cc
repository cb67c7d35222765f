#include "csvfile/csv_line.h"

#include <algorithm>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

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
  const size_t size = line.size();
  size_t i = *at;
  while (i < size && isBlank(line[i])) ++i;
  field->clear();
  size_t comma;
  if (i < size && line[i] == '"' && closedOnTheLine(line, i)) {
    ++i;
    while (i < size) {
      if (line[i] == '"') {
        if (i + 1 < size && line[i + 1] == '"') {
          *field += '"';
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      size_t quote = std::min(line.find('"', i), size);
      field->append(line, i, quote - i);
      i = quote;
    }
    comma = std::min(line.find(',', i), size);
    // Blanks after the closing quote are dropped; the quoted text stays whole.
    size_t end = comma;
    while (end > i && isBlank(line[end - 1])) --end;
    field->append(line, i, end - i);
  } else {
    comma = std::min(line.find(',', i), size);
    size_t end = comma;
    while (end > i && isBlank(line[end - 1])) --end;
    field->append(line, i, end - i);  // empty here: cheaper than assign
  }
  if (comma >= size) {
    *at = size;
    return false;
  }
  *at = comma + 1;
  return true;
}

/// The description from `at` on: a description that is one quoted text
/// loses its quotes; any other stays as it is.
void readDescription(const std::string& line, size_t at, std::string* description) {
  size_t begin = at, end = line.size();
  while (begin < end && isBlank(line[begin])) ++begin;
  while (end > begin && isBlank(line[end - 1])) --end;
  if (end - begin < 2 || line[begin] != '"' || line[end - 1] != '"') {
    description->append(line, at, std::string::npos);  // empty here
    return;
  }
  description->clear();
  for (size_t i = begin + 1; i + 1 < end; ++i) {
    if (line[i] == '"') {
      if (i + 2 < end && line[i + 1] == '"') {
        *description += '"';
        ++i;
        continue;
      }
      // A lone quote inside: not one quoted text.
      description->assign(line, at, std::string::npos);
      return;
    }
    *description += line[i];
  }
}

}  // namespace

bool parseCsvLine(const std::string& line, PointTexts* out) {
  std::string* fields[] = {&out->number, &out->north, &out->east, &out->elevation};
  for (std::string* field : fields) field->clear();
  out->description.clear();
  size_t at = 0;
  for (std::string* field : fields)
    if (!readField(line, &at, field)) return false;
  readDescription(line, at, &out->description);
  return true;
}

PointTexts parseCsvLine(const std::string& line, bool* complete) {
  PointTexts out;
  bool whole = parseCsvLine(line, &out);
  if (complete) *complete = whole;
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
