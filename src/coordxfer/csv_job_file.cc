#include "coordxfer/csv_job_file.h"

#include <algorithm>

#include "base/number_text.h"
#include "coordxfer/coordinate_job.h"
#include "pcfiles/pc_file_name.h"
#include "platform/fail.h"
#include "platform/paths.h"

bool CsvJobFile::openForSending(const PcFileAnswer& answer, bool, std::string* err) {
  name_ = answer.name;
  if (file_.openForSending(answer.path)) return true;
  return fail(err, file_.error() + ".");
}

bool CsvJobFile::readRange(JobFileRange* range) {
  int32_t lo = 0, hi = 0;
  bool headerRow = false;
  if (!file_.scanRange(&lo, &hi, &headerRow, &sendable_)) return false;
  range->empty = lo == 0;
  if (range->empty) return true;
  if (headerRow) range->notice = "The first line of " + name_ + " is not a point and is not sent.";
  first_ = range->first = lo;
  last_ = range->last = hi;
  return true;
}

int64_t CsvJobFile::pointsToSend(int32_t first, int32_t last, bool) {
  int64_t count = 0;
  for (const CsvNumberRun& run : sendable_) {
    int64_t from = std::max(run.first, first), to = std::min(run.last, last);
    if (from <= to) count += to - from + 1;
  }
  return count;
}

bool CsvJobFile::beginSending(int32_t first, int32_t last, bool) {
  sendFirst_ = first;
  sendLast_ = last;
  return file_.rewind();
}

namespace {

/// Why a line's point number keeps it from going out; "" when it is one.
/// `line` names the line ("Line 4 of JOB12.CSV").
std::string numberProblem(const CsvPointNumber& number, const std::string& line) {
  switch (number.kind) {
    case PointNumberKind::kPoint:
      return "";
    case PointNumberKind::kEmpty:
      return line + " has no point number and is not sent.";
    case PointNumberKind::kNotANumber:
      // Text where a number belongs, such as the second line of a spreadsheet
      // cell; a number with more behind it would be read as another point.
      if (number.value == 0) return line + " is not a point and is not sent.";
      return line + ": point " + number.text + " is not a number and is not sent.";
    case PointNumberKind::kNotWhole:
      return line + ": point " + number.text + " is not a whole number and is not sent.";
    case PointNumberKind::kBelowOne:
      if (number.value == 0) return line + " is not a point and is not sent.";
      return line + ": point " + number.text + " lies below 1 and is not sent.";
    case PointNumberKind::kBeyond32Bits:
      // No range can hold it, and cut to the bound it would go out as another point.
      return line + ": point " + number.text + " lies beyond the 32-bit range and is not sent.";
  }
  return "";
}

/// Why a line's coordinates keep it from going out; "" when the HP-71 reads
/// each as the number the file means. An empty elevation is none.
std::string valueProblem(const PointTexts& point, const std::string& line) {
  const std::string* text = nullptr;
  const char* name = fieldNotANumber(point, &text);
  if (!name) return "";
  return line + ": the " + name + ", \"" + *text + "\", is not a number; the line is not sent.";
}

}  // namespace

bool CsvJobFile::nextPoint(PointTexts* point) {
  CsvPointNumber number;
  while (file_.readPointNumber(&number)) {
    std::string line = "Line " + std::to_string(file_.lineNumber()) + " of " + name_;
    if (number.kind != PointNumberKind::kPoint) {
      // A line that holds nothing is no point to tell of; a first line that
      // is not a point (a header row) has been told before the range.
      bool told = number.lineEmpty ||
                  (file_.lineNumber() == 1 && number.kind != PointNumberKind::kBeyond32Bits);
      if (!told) passedOver_.push_back(numberProblem(number, line));
      file_.skipRestOfLine();
      continue;
    }
    if (number.value < sendFirst_ || number.value > sendLast_) {
      file_.skipRestOfLine();
      continue;
    }
    if (!file_.readPointFields(point)) {
      passedOver_.push_back(line + " has fewer than five fields and is not sent.");
      continue;
    }
    std::string problem = valueProblem(*point, line);
    if (!problem.empty()) {
      passedOver_.push_back(problem);
      continue;
    }
    // The number the range was checked against, as the HP-71 reads it.
    point->number = std::to_string(number.value);
    return true;
  }
  return false;
}

std::vector<std::string> CsvJobFile::takePassedOver() {
  std::vector<std::string> lines;
  // The swap leaves the member empty, so each message is handed out once.
  lines.swap(passedOver_);
  return lines;
}

bool CsvJobFile::createForReceiving(const PcFileAnswer& answer, std::string* err) {
  name_ = answer.name;
  held_.clear();
  twice_.clear();
  linesBeforePass_ = passFrom_ = 0;
  if (!file_.createForReceiving(answer.path)) return fail(err, file_.error() + ".");
  createdPath_ = answer.path;
  return true;
}

void CsvJobFile::discard() {
  file_.close();
  if (!createdPath_.empty()) removeFile(createdPath_, nullptr);
  createdPath_.clear();
}

bool CsvJobFile::startReceiving(bool, int, int32_t firstPoint) {
  first_ = firstPoint;
  // The range starts out empty, with the last point one below the first: a start at 101 gives 101
  // and 100.
  last_ = firstPoint - 1;
  return true;
}

bool CsvJobFile::storePoint(const ReceivedPoint& point, PointValues* kept, std::string* err) {
  *kept = point.values;
  if (!file_.writePoint(point.texts)) return fail(err, file_.error());
  if (!held_.add(kept->number)) twice_.add(kept->number);
  return true;
}

std::vector<std::string> CsvJobFile::takePassNotes() {
  if (twice_.empty()) return {};
  bool one = twice_.runs().size() == 1 && twice_.runs()[0].first == twice_.runs()[0].last;
  std::string note =
      name_ + " now holds " + (one ? "point " : "points ") + twice_.text() + " more than once.";
  twice_.clear();
  return {note};
}

bool CsvJobFile::endPass(bool) {
  if (!file_.sync()) return false;
  passFrom_ = linesBeforePass_;
  linesBeforePass_ = file_.pointsHeld();
  return true;
}

bool CsvJobFile::beginPassCheck(std::string* err) { return file_.openWritten(passFrom_, err); }

bool CsvJobFile::nextPassPoint(int32_t* number, std::string* err) {
  if (!file_.readWritten(&checkLine_, err)) return false;
  *number = int32Value(parseCsvLine(checkLine_).number);
  return true;
}

bool CsvJobFile::holdsAs(const ReceivedPoint& point) {
  return checkLine_ == CsvCoordinateFile::pointLine(point.texts);
}

void runCsvCoordinateJob(ProgramContext& ctx, CoordFileMemory& memory, Direction direction,
                         bool figureMode) {
  CsvJobFile file;
  runCoordinateJob(ctx, memory, direction, figureMode, file);
}
