#include "job/csv_writer.h"

#include <charconv>

#include "base/one_line_text.h"
#include "csvfile/csv_line.h"
#include "platform/fail.h"

namespace {

const char kNoElevation[] = "-999999";

std::string headerName(char field) {
  switch (field) {
    case 'P':
      return "Point";
    case 'N':
      return "North";
    case 'E':
      return "East";
    case 'Z':
      return "Elevation";
    default:
      return "Description";
  }
}

/// Whether the text goes into the line as it is: no separator, quote or
/// line end in it.
bool plainField(const std::string& text, char separator) {
  for (char c : text)
    if (c == separator || c == '"' || c == '\r' || c == '\n') return false;
  return true;
}

}  // namespace

bool CsvWriter::create(const std::string& path, const JobPlan& plan) {
  layout_ = plan.layout;
  separator_ = plan.separator;
  fromCsv_ = plan.fromCsv;
  if (!file_.create(path)) return fail(&error_, file_.error());
  if (plan.header) {
    line_.clear();
    for (char field : layout_) {
      if (!line_.empty()) line_ += separator_;
      line_ += headerName(field);
    }
    if (!file_.append(line_ + "\r\n")) return fail(&error_, file_.error());
  }
  return true;
}

bool CsvWriter::write(const JobPoint& p, WriteNotes* notes) {
  if (!error_.empty()) return false;
  line_.clear();
  bool first = true;
  for (char field : layout_) {
    if (!first) line_ += separator_;
    first = false;
    const std::string* text = &p.texts.description;
    switch (field) {
      case 'P': {
        char digits[16];
        line_.append(digits, std::to_chars(digits, digits + sizeof digits, p.number).ptr);
        continue;
      }
      case 'N':
        text = &p.texts.north;
        break;
      case 'E':
        text = &p.texts.east;
        break;
      case 'Z':
        if (!p.hasElevation && !fromCsv_) {
          line_ += kNoElevation;
          continue;
        }
        text = &p.texts.elevation;
        break;
      default:
        break;
    }
    if (plainField(*text, separator_)) {
      line_ += *text;
      continue;
    }
    std::string oneLine = lineEndsAsBlanks(*text);
    if (oneLine != *text)
      notes->changes.push_back("the line ends in the description are written as blanks");
    line_ += csvField(oneLine, separator_);
  }
  line_ += "\r\n";
  if (!file_.append(line_)) return fail(&error_, file_.error());
  return true;
}

bool CsvWriter::finish() {
  if (!error_.empty()) return false;
  if (!file_.close()) return fail(&error_, file_.error());
  return true;
}
