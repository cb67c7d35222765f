/*
 * Reads and writes coordinate points as lines of comma-separated text. On the way in, readRecord
 * delivers and numbers the lines, readLineInto splits and classifies them, and a caller takes a
 * point either whole or number first and fields later. On the way out, a point is built as one
 * line and appended. The first failure stays in error_ and makes later reads and writes return
 * false until a file is opened or created again.
 */
#include "csvfile/csv_coordinate_file.h"

#include <cstdint>

#include "base/number_text.h"
#include "base/one_line_text.h"
#include "platform/fail.h"

bool CsvCoordinateFile::openForSending(const std::string& path) {
  error_.clear();
  haveLine_ = false;
  lineNumber_ = 0;
  if (!reader_.open(path)) return fail(&error_, reader_.error());
  return true;
}

// Returns the name of the first field that is no number, or nullptr when all pass. A blank
// elevation passes; a blank north or east does not get that exemption.
const char* fieldNotANumber(const PointTexts& fields, const std::string** text) {
  const struct {
    const char* name;
    const std::string& text;
    bool mayBeEmpty;
  } values[] = {{"north", fields.north, false},
                {"east", fields.east, false},
                {"elevation", fields.elevation, true}};
  for (const auto& v : values) {
    if (v.mayBeEmpty && v.text.find_first_not_of(' ') == std::string::npos) continue;
    if (readsAsNumber(v.text)) continue;
    // Points into the caller's fields, so it is valid only as long as they are.
    if (text) *text = &v.text;
    return v.name;
  }
  return nullptr;
}

// Reads the file to its end, so a rewind is needed before points are read. Without any point both
// bounds stay 0. Sendable lines are gathered in file order: 3, 12, 7, 8, 7, 4 become the runs 3,
// 12, 7-8, 7, 4, whose lengths add up to the six lines.
bool CsvCoordinateFile::scanRange(int32_t* lo, int32_t* hi, bool* firstLineNotPoint,
                                  std::vector<CsvNumberRun>* sendable) {
  *lo = *hi = 0;
  if (firstLineNotPoint) *firstLineNotPoint = false;
  if (sendable) sendable->clear();
  if (!rewind()) return false;
  std::string line;
  for (bool first = true; readRecord(&line); first = false) {
    int32_t v = 0;
    bool complete = false;
    PointTexts fields = parseCsvLine(line, &complete);
    bool point = pointNumberKind(fields.number, &v) == PointNumberKind::kPoint;
    if (first && firstLineNotPoint) *firstLineNotPoint = !point;
    if (!point) continue;
    if (*lo == 0 || v < *lo) *lo = v;
    if (v > *hi) *hi = v;
    // The bounds are already widened here, so a line with missing or unreadable fields counts for
    // the range but joins no run.
    if (!sendable || !complete || fieldNotANumber(fields)) continue;
    // The INT32_MAX test comes first because last + 1 would overflow there.
    if (!sendable->empty() && sendable->back().last < INT32_MAX && v == sendable->back().last + 1)
      sendable->back().last = v;
    else
      sendable->push_back({v, v});
  }
  if (!reader_.error().empty()) return fail(&error_, reader_.error());
  return true;
}

// A UTF-8 byte order mark before the first line would otherwise become part of its point number.
bool CsvCoordinateFile::readRecord(std::string* record) {
  if (!reader_.readLine(record)) return false;
  ++lineNumber_;
  if (lineNumber_ == 1 && record->compare(0, 3, "\xEF\xBB\xBF") == 0) record->erase(0, 3);
  return true;
}

// Line numbers restart too, so the byte order mark is removed again on the next reading.
bool CsvCoordinateFile::rewind() {
  haveLine_ = false;
  lineNumber_ = 0;
  if (!error_.empty()) return false;
  if (!reader_.isOpen()) return fail(&error_, "No file is open");
  if (!reader_.rewind()) return fail(&error_, reader_.error());
  return true;
}

bool CsvCoordinateFile::atEnd() { return reader_.atEnd(); }

// Keeps the whole line in current_ until readPointFields hands it out or skipRestOfLine drops it.
bool CsvCoordinateFile::readPointNumber(CsvPointNumber* number) {
  haveLine_ = false;
  if (!readLineInto(number, &current_, &complete_)) return false;
  haveLine_ = true;
  return true;
}

bool CsvCoordinateFile::readPoint(CsvPointNumber* number, PointTexts* fields, bool* complete) {
  haveLine_ = false;
  if (readLineInto(number, fields, complete)) return true;
  *complete = false;
  return false;
}

// False with an empty error_ means the end of the file. The number is reset first, so nothing of
// the previous line remains.
bool CsvCoordinateFile::readLineInto(CsvPointNumber* number, PointTexts* fields, bool* complete) {
  std::string& line = lineRead_;
  number->value = 0;
  number->kind = PointNumberKind::kEmpty;
  number->lineEmpty = false;
  number->text.clear();
  if (!error_.empty()) return false;
  if (!readRecord(&line)) {
    if (!reader_.error().empty()) fail(&error_, reader_.error());
    return false;
  }
  *complete = parseCsvLine(line, fields);
  number->text = fields->number;
  number->kind = pointNumberKind(fields->number, &number->value);
  // A number that is no point still gets a rounded value where one fits, so callers must look at
  // kind before using value.
  if (number->kind != PointNumberKind::kPoint)
    roundToInt32(numericValue(fields->number), &number->value);
  number->lineEmpty = line.find_first_not_of(" \t") == std::string::npos;
  return true;
}

void CsvCoordinateFile::skipRestOfLine() { haveLine_ = false; }

// Hands a line out once: a second call, or an incomplete line, gives empty fields and false.
bool CsvCoordinateFile::readPointFields(PointTexts* fields) {
  if (!haveLine_ || !complete_) {
    haveLine_ = false;
    *fields = PointTexts();
    return false;
  }
  *fields = current_;
  haveLine_ = false;
  return true;
}

bool CsvCoordinateFile::createForReceiving(const std::string& path) {
  error_.clear();
  writtenPath_ = path;
  if (!writer_.create(path)) return fail(&error_, writer_.error());
  return true;
}

namespace {

/// Appends one point's line: a field without a line end, a comma or a
/// quote is written as it is.
void appendPointLine(const PointTexts& point, std::string* line) {
  // Line ends become blanks before quoting, because the reader takes every line end as the end of
  // a record.
  auto add = [&](const std::string& field) {
    bool plain = true;
    for (char c : field) plain = plain && c != ',' && c != '"' && c != '\r' && c != '\n';
    if (plain)
      *line += field;
    else
      *line += csvField(lineEndsAsBlanks(field));
  };
  for (const std::string* field : {&point.number, &point.north, &point.east, &point.elevation}) {
    add(*field);
    *line += ',';
  }
  add(point.description);
}

}  // namespace

bool CsvCoordinateFile::writePoint(const PointTexts& point) {
  if (!error_.empty()) return false;
  line_.clear();
  appendPointLine(point, &line_);
  line_ += "\r\n";
  if (!writer_.append(line_)) return fail(&error_, writer_.error());
  return true;
}

std::string CsvCoordinateFile::pointLine(const PointTexts& point) {
  std::string line;
  appendPointLine(point, &line);
  return line;
}

// Failures go to err and leave error_ alone, so they do not block further writing.
bool CsvCoordinateFile::openWritten(int64_t skip, std::string* err) {
  err->clear();
  reader_.close();
  if (!reader_.open(writtenPath_)) return fail(err, reader_.error());
  std::string line;
  for (int64_t i = 0; i < skip; ++i) {
    if (readWritten(&line, err)) continue;
    return err->empty() ? fail(err, "The PC file holds fewer lines than were written") : false;
  }
  return true;
}

// False with an empty err is the end of the file.
bool CsvCoordinateFile::readWritten(std::string* line, std::string* err) {
  err->clear();
  if (reader_.readLine(line)) return true;
  if (!reader_.error().empty()) fail(err, reader_.error());
  return false;
}

bool CsvCoordinateFile::flush() {
  if (!error_.empty()) return false;
  if (!writer_.flush()) return fail(&error_, writer_.error());
  return true;
}

bool CsvCoordinateFile::sync() {
  if (!error_.empty()) return false;
  if (!writer_.sync()) return fail(&error_, writer_.error());
  return true;
}

// The writer is closed even after an earlier failure, whose text is kept in error_; the result
// tells only whether this close succeeded.
bool CsvCoordinateFile::close() {
  reader_.close();
  haveLine_ = false;
  if (writer_.close()) return true;
  if (error_.empty()) fail(&error_, writer_.error());
  return false;
}
