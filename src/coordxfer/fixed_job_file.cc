#include "coordxfer/fixed_job_file.h"

#include <unistd.h>

#include "coordxfer/coordinate_job.h"
#include "link/number_text.h"
#include "textxfer/notice_screen.h"
#include "textxfer/pc_file_name.h"

namespace {

std::string withoutTrailingBlanks(std::string text) {
  size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

}  // namespace

bool FixedJobFile::failed() {
  error_ = file_.lastError();
  return false;
}

std::string FixedJobFile::openForSending(const PcFileAnswer& answer) {
  switch (file_.openForSending(answer.path)) {
    case FixedRecordFile::kAccepted:
      return "";
    case FixedRecordFile::kNotCoordinateFile:
      return answer.name + " is not a Velmira coordinate file.";
    case FixedRecordFile::kCannotOpen:
      break;
  }
  return file_.lastError() + ".";
}

bool FixedJobFile::readRange(ProgramContext& ctx, const std::string&, JobFileRange* range) {
  FixedHeader header;
  if (!file_.readHeader(&header)) {
    failed();
    showNoticeScreen(ctx, {error_ + "."});
    return false;
  }
  range->first = header.first;
  range->last = header.last;
  range->width = header.width;
  return true;
}

bool FixedJobFile::beginSending(int32_t first, int32_t last, bool figureMode) {
  error_.clear();
  next_ = first;
  end_ = last;
  figureMode_ = figureMode;
  return true;
}

bool FixedJobFile::nextPoint(OutgoingPoint* point) {
  while (next_ <= end_) {
    int32_t n = static_cast<int32_t>(next_++);
    PointTexts texts;
    if (!file_.readPoint(n, &texts)) return failed();
    bool empty = numericValue(texts.north) == 0 && numericValue(texts.east) == 0;
    if (empty && !figureMode_) continue;
    point->number = removeBlanks(decimalText(n));
    point->north = texts.north;
    point->east = texts.east;
    point->elevation = texts.elevation;
    point->description = withoutTrailingBlanks(texts.description);
    return true;
  }
  return false;
}

std::string FixedJobFile::createForReceiving(const PcFileAnswer& answer) {
  if (!file_.createForReceiving(answer.path)) return file_.lastError() + ".";
  createdPath_ = answer.path;
  return "";
}

bool FixedJobFile::startReceiving(bool figureMode, int width, int32_t firstPoint) {
  if (file_.writeHeader(figureMode, width, firstPoint)) return true;
  failed();
  // The file was created empty for this job and cannot become a coordinate
  // file: leave nothing behind that looks like one.
  file_.close();
  if (!createdPath_.empty()) unlink(createdPath_.c_str());
  return false;
}

bool FixedJobFile::storePoint(int32_t n, double north, double east, double elevation,
                              const std::string& description) {
  if (!file_.fillGap(n)) return failed();
  if (!file_.writePoint(n, &north, &east, &elevation, description)) return failed();
  return true;
}

bool FixedJobFile::endPass(bool firstPass) {
  if (!file_.updateHeader(firstPass)) return failed();
  return true;
}

bool FixedJobFile::close() {
  if (!file_.close()) return failed();
  return true;
}

void runFixedCoordinateJob(ProgramContext& ctx, Direction direction, bool figureMode) {
  FixedJobFile file;
  runCoordinateJob(ctx, direction, figureMode, file);
}
