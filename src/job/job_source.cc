/*
 * Reads a job file line by line into JobItems, whether it holds fixed records or comma-separated
 * fields. open() settles the kind and next() hands each line to the reader for that kind, which
 * sorts it into a point, an empty record or a line that is no point. A bad line is an item with a
 * reason, not a failure. A failure is kept in error_ and stops next() and rewind() until the next
 * open().
 */
#include "job/job_source.h"

#include <algorithm>

#include "job/job_numbers.h"
#include "platform/fail.h"

namespace {

/// The no-elevation values: a fixed-record file stores -9999, the link's
/// -999999 lies below it, and a send takes anything at or below -9999 for one.
const double kNoElevationAtOrBelow = -9999;

/// Reads the three numbers of a point; false with the reason in *why.
bool readValues(JobPoint* p, std::string* why) {
  const struct {
    const std::string* text;
    double* value;
    const char* name;
  } fields[] = {
      {&p->texts.north, &p->north, "north"},
      {&p->texts.east, &p->east, "east"},
      {&p->texts.elevation, &p->elevation, "elevation"},
  };
  bool plain = true;
  for (const auto& f : fields) {
    // The quick reading is tried first. One field that needs readNumber, such as "1e3", makes the
    // whole point not plain, though its value is still good.
    if (readPlainDecimal(*f.text, f.value)) continue;
    plain = false;
    if (!readNumber(*f.text, f.value)) {
      *why = std::string(f.name) + " \"" + *f.text + "\" is not a number";
      return false;
    }
  }
  // -9999 itself means no elevation; -9998.9 is a real one.
  p->hasElevation = p->elevation > kNoElevationAtOrBelow;
  p->plainNumbers = plain;
  return true;
}

/// Whether field 1 is a number as readNumber reads it. A point number is
/// one, unless it holds NUL characters, which the point-number check leaves
/// out first.
bool isNumber(const CsvPointNumber& number) {
  if (number.kind == PointNumberKind::kPoint && number.text.find('\0') == std::string::npos)
    return true;
  return readNumber(number.text, nullptr);
}

void removeTrailingBlanks(std::string* text) {
  size_t end = text->find_last_not_of(' ');
  // A text of nothing but blanks becomes empty.
  text->erase(end == std::string::npos ? 0 : end + 1);
}

}  // namespace

bool JobSource::open(const std::string& path) {
  error_.clear();
  layoutFault_.clear();
  // Reset so that the header of a file opened earlier does not show through width() or
  // headerFirst() for a comma-separated one.
  header_ = FixedHeader();
  bool isFixed = false;
  if (!fixed_.openForSending(path, &isFixed)) return fail(&error_, fixed_.error());
  if (!isFixed) {
    kind_ = JobKind::Csv;
    if (!csv_.openForSending(path)) return fail(&error_, csv_.error());
    return true;
  }
  if (!fixed_.readHeader(&header_)) return fail(&error_, fixed_.error());
  kind_ = header_.figures ? JobKind::FixedFigures : JobKind::FixedCoordinates;
  if (header_.figures) fixed_.useFigureWidth();
  if (!fixed_.checkLayout(&layoutFault_)) return fail(&error_, fixed_.error());
  lastOnFile_ = fixed_.lastPointOnFile();
  return rewind();
}

bool JobSource::rewind() {
  if (!error_.empty()) return false;
  if (kind_ == JobKind::Csv) {
    if (!csv_.rewind()) return fail(&error_, csv_.error());
    return true;
  }
  nextRecord_ = std::max<int32_t>(header_.first, 1);
  return true;
}

bool JobSource::next(JobItem* item) {
  if (!error_.empty()) return false;
  // Cleared field by field: the texts keep their room from line to line.
  item->type = JobItem::Point;
  item->why.clear();
  JobPoint& p = item->point;
  p.number = 0;
  p.north = p.east = p.elevation = 0;
  p.hasElevation = false;
  p.plainNumbers = false;
  p.line = 0;
  return kind_ == JobKind::Csv ? nextCsv(item) : nextFixed(item);
}

bool JobSource::nextFixed(JobItem* item) {
  // Reading ends at the header's last point or the last whole record, whichever comes first: a
  // header naming 1 to 500 over 320 records gives 320 items.
  int64_t last = std::min(header_.last, lastOnFile_);
  if (header_.first < 1 || nextRecord_ > last) return false;
  // nextRecord_ has 64 bits, so stepping past the greatest 32-bit number cannot overflow.
  int32_t n = static_cast<int32_t>(nextRecord_++);
  JobPoint& p = item->point;
  if (!fixed_.readPoint(n, &p.texts)) return fail(&error_, fixed_.error());
  p.number = n;
  // The number's text comes from the record's position, without padding.
  p.texts.number = std::to_string(n);
  removeTrailingBlanks(&p.texts.description);
  // The header line is line 1.
  p.line = static_cast<int64_t>(n) - header_.first + 2;
  if (!readValues(&p, &item->why)) {
    // Only coordinate files have empty records; a figure with north and east 0 stays a point.
    item->type = JobItem::NotAPoint;
  } else if (kind_ == JobKind::FixedCoordinates && p.north == 0 && p.east == 0) {
    item->type = JobItem::EmptyRecord;
  }
  return true;
}

bool JobSource::nextCsv(JobItem* item) {
  CsvPointNumber& number = number_;
  JobPoint& p = item->point;
  bool complete = false;
  if (!csv_.readPoint(&number, &p.texts, &complete)) {
    // The reader returns false both at the end and on a failure; only its error text tells them
    // apart.
    if (!csv_.error().empty()) return fail(&error_, csv_.error());
    return false;
  }
  p.line = csv_.lineNumber();
  p.number = number.value;
  // Assumed until every check below has passed.
  item->type = JobItem::NotAPoint;
  if (!complete) {
    p.texts.north.clear();
    p.texts.east.clear();
    p.texts.elevation.clear();
    p.texts.description.clear();
    item->why = "it has fewer than four commas";
  } else if (!isNumber(number)) {
    item->why = "its point number \"" + number.text + "\" is not a number";
  } else if (number.kind == PointNumberKind::kBeyond32Bits || number.value < 1) {
    // Reached only by real numbers: "abc" is refused above, "0" here.
    item->why = "its point number " + number.text + " is not one from 1 up";
  } else if (readValues(&p, &item->why)) {
    item->type = JobItem::Point;
  }
  return true;
}
