#include "coordxfer/csv_job_file.h"

#include "console/dialogue.h"
#include "coordxfer/coordinate_job.h"
#include "coordxfer/transfer_listing.h"
#include "link/program_context.h"
#include "platform/console.h"
#include "textxfer/notice_screen.h"
#include "textxfer/pc_file_name.h"

bool CsvJobFile::failed() {
  error_ = file_.lastError();
  return false;
}

std::string CsvJobFile::openForSending(const PcFileAnswer& answer) {
  if (file_.openForSending(answer.path)) return "";
  return file_.lastError() + ".";
}

bool CsvJobFile::readRange(ProgramContext& ctx, const std::string& name, JobFileRange* range) {
  ctx.console.clearScreen();
  ctx.console.printLine("Scanning " + name);
  int32_t lo = 0, hi = 0;
  if (!file_.scanRange(&lo, &hi)) {
    failed();
    showNoticeScreen(ctx, {error_ + "."});
    return false;
  }
  if (lo == 0) {
    ctx.console.clearScreen();
    ctx.console.beep();
    ctx.console.printLine(name + " is empty.");
    ctx.console.printLine("Touch any key to continue");
    waitAnyKey(ctx);
    return false;
  }
  first_ = range->first = lo;
  last_ = range->last = hi;
  return true;
}

bool CsvJobFile::beginSending(int32_t first, int32_t last, bool) {
  error_.clear();
  sendFirst_ = first;
  sendLast_ = last;
  if (!file_.rewind()) return failed();
  return true;
}

bool CsvJobFile::nextPoint(OutgoingPoint* point) {
  CsvPointNumber number;
  while (file_.readPointNumber(&number)) {
    if (number.value < sendFirst_ || number.value > sendLast_) {
      file_.skipRestOfLine();
      continue;
    }
    CsvPointFields fields;
    file_.readPointFields(&fields);
    point->number = number.text;
    point->north = fields.north;
    point->east = fields.east;
    point->elevation = fields.elevation;
    point->description = fields.description;
    return true;
  }
  return failed();
}

std::string CsvJobFile::createForReceiving(const PcFileAnswer& answer) {
  if (file_.createForReceiving(answer.path)) return "";
  return file_.lastError() + ".";
}

bool CsvJobFile::startReceiving(bool, int, int32_t firstPoint) {
  first_ = firstPoint;
  last_ = firstPoint - 1;
  return true;
}

bool CsvJobFile::receiveField(const std::string& text) {
  if (!file_.writeField(text)) return failed();
  return true;
}

bool CsvJobFile::storePoint(int32_t n, double north, double east, double elevation,
                            const std::string& description) {
  if (!file_.endLine(description)) return failed();
  if (listing_) listing_->printPoint(n, north, east, elevation, description);
  return true;
}

bool CsvJobFile::endPass(bool) {
  if (!file_.flush()) return failed();
  return true;
}

bool CsvJobFile::close() {
  if (!file_.close()) return failed();
  return true;
}

void runCsvCoordinateJob(ProgramContext& ctx, Direction direction, bool figureMode) {
  CsvJobFile file;
  runCoordinateJob(ctx, direction, figureMode, file);
}
