#include "coordxfer/csv_job_file.h"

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
  if (!file_.scanRange(&lo, &hi, &headerRow)) return false;
  range->empty = lo == 0;
  if (range->empty) return true;
  if (headerRow) range->notice = "The first line of " + name_ + " is not a point and is not sent.";
  first_ = range->first = lo;
  last_ = range->last = hi;
  return true;
}

bool CsvJobFile::beginSending(int32_t first, int32_t last, bool) {
  sendFirst_ = first;
  sendLast_ = last;
  return file_.rewind();
}

bool CsvJobFile::nextPoint(PointTexts* point) {
  CsvPointNumber number;
  while (file_.readPointNumber(&number)) {
    std::string line = "Line " + std::to_string(file_.lineNumber()) + " of " + name_;
    if (!number.fits) {
      // No range can hold it, and cut to the bound it would go out as another point.
      passedOver_.push_back(line + ": point " + number.text +
                            " lies beyond the 32-bit range and is not sent.");
      file_.skipRestOfLine();
      continue;
    }
    if (number.value == 0 && !number.text.empty() && file_.lineNumber() > 1) {
      // Text where a number belongs, such as the second line of a spreadsheet
      // cell; a first line of that kind has been told before the range.
      passedOver_.push_back(line + " is not a point and is not sent.");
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
    point->number = number.text;
    return true;
  }
  return false;
}

std::vector<std::string> CsvJobFile::takePassedOver() {
  std::vector<std::string> lines;
  lines.swap(passedOver_);
  return lines;
}

bool CsvJobFile::createForReceiving(const PcFileAnswer& answer, std::string* err) {
  name_ = answer.name;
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
  last_ = firstPoint - 1;
  return true;
}

bool CsvJobFile::storePoint(const ReceivedPoint& point, PointValues* kept, std::string* err) {
  *kept = point.values;
  if (file_.writePoint(point.texts)) return true;
  return fail(err, file_.error());
}

bool CsvJobFile::endPass(bool) { return file_.sync(); }

void runCsvCoordinateJob(ProgramContext& ctx, CoordFileMemory& memory, Direction direction,
                         bool figureMode) {
  CsvJobFile file;
  runCoordinateJob(ctx, memory, direction, figureMode, file);
}
