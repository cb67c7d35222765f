#include "job/fixed_writer.h"

#include <algorithm>

#include "base/one_line_text.h"
#include "fixedfile/coordinate_text.h"
#include "job/job_numbers.h"
#include "platform/fail.h"

namespace {

/// About 1 MB of records at the smallest width.
const int kRecordsPerWriteBack = 1 << 14;

std::string removeFirstBlanks(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// fieldFromText's field for the usual text, a plain decimal ("-12.5",
/// "007": a sign and digits with a point, nothing else) that fits: written
/// straight into *field, as withDecimals writes it. False for any other
/// text, which the general way takes.
bool plainNumberField(const std::string& text, int decimals, size_t size, std::string* field) {
  const char* c = text.data();
  const char* end = c + text.size();
  bool negative = c != end && *c == '-';
  c += negative;
  const char* whole = c;
  while (c != end && isDigit(*c)) ++c;
  const char* wholeEnd = c;
  const char* fraction = c;
  if (c != end && *c == '.') {
    fraction = ++c;
    while (c != end && isDigit(*c)) ++c;
  }
  const char* fractionEnd = c;
  if (c != end || (whole == wholeEnd && fraction == fractionEnd)) return false;
  while (whole != wholeEnd && *whole == '0') ++whole;
  while (fractionEnd != fraction && fractionEnd[-1] == '0') --fractionEnd;
  size_t kept = static_cast<size_t>(fractionEnd - fraction);
  if (kept > static_cast<size_t>(decimals)) return false;
  size_t wholeDigits = static_cast<size_t>(wholeEnd - whole);
  // A zero is written without its sign.
  bool sign = negative && (wholeDigits > 0 || kept > 0);
  size_t length = sign + std::max<size_t>(wholeDigits, 1) + 1 + static_cast<size_t>(decimals);
  if (length > size) return false;
  field->resize(size + 1);
  char* out = &(*field)[0];
  char* digits = out + (size - length);
  while (out != digits) *out++ = ' ';
  if (sign) *out++ = '-';
  if (wholeDigits == 0) *out++ = '0';
  for (const char* d = whole; d != wholeEnd; ++d) *out++ = *d;
  *out++ = '.';
  for (const char* d = fraction; d != fractionEnd; ++d) *out++ = *d;
  for (size_t i = kept; i < static_cast<size_t>(decimals); ++i) *out++ = '0';
  *out = ',';
  return true;
}

/// One numeric field from its text into *field: right-justified in `size`
/// characters with `decimals` decimals and a comma, when the text fits as it
/// is and its value lies in the layout's range (`fits`); otherwise as
/// `format` stores the value, and told in *notes.
void fieldFromText(const std::string& name, const std::string& text, double value, int decimals,
                   size_t size, bool fits, FieldText (*format)(double), WriteNotes* notes,
                   std::string* field) {
  if (fits && plainNumberField(text, decimals, size, field)) return;
  // The text at the layout's decimals goes in after the blanks that
  // right-justify it.
  field->assign(size, ' ');
  if (fits && appendWithDecimals(text, decimals, field) && field->size() <= 2 * size) {
    size_t length = field->size() - size;
    field->erase(0, length);
    field->push_back(',');
    return;
  }
  FieldText stored = format(value);
  std::string shown = removeFirstBlanks(stored.text);
  shown.pop_back();  // the comma
  notes->changes.push_back(name + " " + text + " does not fit the fixed-record layout: stored as " +
                           shown);
  *field = stored.text;
}

}  // namespace

bool FixedWriter::create(const std::string& path, const JobPlan& plan) {
  width_ = plan.width;
  if (plan.figures) {
    width_ = 10;
  } else if (width_ == 0) {
    width_ = static_cast<int>(std::clamp<size_t>(plan.survey.longestDescription, 10, 40));
  }
  int32_t first = std::clamp(plan.survey.lowest, 1, FixedRecordFile::kHighestFirstPoint);
  if (!file_.createForReceiving(path) || !file_.writeHeader(plan.figures, width_, first))
    return fail(&error_, file_.error());
  return true;
}

bool FixedWriter::write(const JobPoint& p, WriteNotes* notes) {
  if (!error_.empty()) return false;
  if (p.number > FixedRecordFile::kHighestPoint) {
    notes->changes.push_back("a fixed-record file holds point numbers up to " +
                             std::to_string(FixedRecordFile::kHighestPoint) +
                             ": the point is left out");
    notes->leftOut = true;
    return true;
  }
  fieldFromText("north", p.texts.north, p.north, 8, 17, p.north > -10000000 && p.north < 100000000,
                formatCoordinate, notes, &north_);
  fieldFromText("east", p.texts.east, p.east, 8, 17, p.east > -10000000 && p.east < 100000000,
                formatCoordinate, notes, &east_);
  if (p.hasElevation) {
    fieldFromText("elevation", p.texts.elevation, p.elevation, 5, 11, p.elevation < 100000,
                  formatElevation, notes, &elevation_);
  } else {
    elevation_ = "-9999.00000,";
  }
  if (p.north == 0 && p.east == 0)
    notes->changes.push_back(
        "north and east are 0: a fixed-record file reads the record as an empty one");
  std::string& description = description_;
  if (!holdsLineEnd(p.texts.description)) {
    description = p.texts.description;
  } else {
    description = lineEndsAsBlanks(p.texts.description);
    notes->changes.push_back("the line ends in the description are stored as blanks");
  }
  if (description.size() > static_cast<size_t>(width_)) {
    description.resize(static_cast<size_t>(width_));
    notes->changes.push_back("the description \"" + p.texts.description + "\" is cut to " +
                             std::to_string(width_) + " characters: \"" + description + "\"");
  }
  std::string err;
  if (!file_.fillGap(p.number, &err)) {
    if (!file_.error().empty()) return fail(&error_, file_.error());
    notes->changes.push_back(err);
    notes->leftOut = true;
    return true;
  }
  if (!file_.writeRecord(p.number, north_, east_, elevation_, description))
    return fail(&error_, file_.error());
  // The disk writes the records while the next ones are made.
  if (++sinceWriteBack_ == kRecordsPerWriteBack) {
    file_.startWriteBack();
    sinceWriteBack_ = 0;
  }
  return true;
}

bool FixedWriter::finish() {
  if (!error_.empty()) return false;
  if (!file_.updateHeader() || !file_.close()) return fail(&error_, file_.error());
  return true;
}
