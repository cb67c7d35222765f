#include "coordxfer/csv_job_file.h"

#include "coordxfer/coordinate_job.h"
#include "platform/fail.h"
#include "textxfer/pc_file_name.h"

bool CsvJobFile::openForSending(const PcFileAnswer& answer, std::string* err) {
  if (file_.openForSending(answer.path)) return true;
  return fail(err, file_.error() + ".");
}

bool CsvJobFile::readRange(JobFileRange* range) {
  int32_t lo = 0, hi = 0;
  if (!file_.scanRange(&lo, &hi)) return false;
  range->empty = lo == 0;
  if (range->empty) return true;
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
    if (number.value < sendFirst_ || number.value > sendLast_) {
      file_.skipRestOfLine();
      continue;
    }
    file_.readPointFields(point);
    point->number = number.text;
    return true;
  }
  return false;
}

bool CsvJobFile::createForReceiving(const PcFileAnswer& answer, std::string* err) {
  if (file_.createForReceiving(answer.path)) return true;
  return fail(err, file_.error() + ".");
}

bool CsvJobFile::startReceiving(bool, int, int32_t firstPoint) {
  first_ = firstPoint;
  last_ = firstPoint - 1;
  return true;
}

bool CsvJobFile::writeField(const std::string& text) { return file_.writeField(text); }

bool CsvJobFile::storePoint(PointValues* point, std::string* err) {
  if (file_.endLine(point->description)) return true;
  return fail(err, file_.error());
}

bool CsvJobFile::endPass(bool) { return file_.flush(); }

void runCsvCoordinateJob(ProgramContext& ctx, CoordFileMemory& memory, Direction direction,
                         bool figureMode) {
  CsvJobFile file;
  runCoordinateJob(ctx, memory, direction, figureMode, file, &file);
}
