#include "coordxfer/fixed_job_file.h"

#include <algorithm>

#include "base/number_text.h"
#include "coordxfer/coordinate_job.h"
#include "pcfiles/pc_file_name.h"
#include "platform/fail.h"
#include "platform/paths.h"

namespace {

std::string withoutTrailingBlanks(std::string text) {
  size_t end = text.find_last_not_of(' ');
  // Text of blanks alone finds no end and is erased from 0, so it becomes empty; "PIN  " ends at
  // index 2 and is cut from 3.
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

bool emptyRecord(const PointTexts& point) {
  return numericValue(point.north) == 0 && numericValue(point.east) == 0;
}

}  // namespace

bool FixedJobFile::openForSending(const PcFileAnswer& answer, bool figureMode, std::string* err) {
  bool isCoordinateFile = false;
  if (!file_.openForSending(answer.path, &isCoordinateFile)) return fail(err, file_.error() + ".");
  if (!isCoordinateFile) return fail(err, answer.name + " is not a Velmira coordinate file.");
  // The records are found where the pass will look for them.
  FixedHeader header;
  std::string cause;
  bool read = file_.readHeader(&header);
  if (read && figureMode) file_.useFigureWidth();
  if (!read || !file_.checkLayout(&cause)) {
    fail(err, file_.error() + ".");
    file_.close();
    return false;
  }
  if (!cause.empty()) {
    file_.close();
    return fail(err, answer.name + " cannot be sent: " + cause + ".");
  }
  name_ = answer.name;
  path_ = answer.path;
  return true;
}

bool FixedJobFile::readRange(JobFileRange* range) {
  FixedHeader header;
  if (!file_.readHeader(&header)) return false;
  range->first = header.first;
  range->last = header.last;
  range->width = header.width;
  // Records are placed from F on: a header without a first point places none.
  int32_t onFile = file_.lastPointOnFile();
  // A header of 5 to 20 with records up to 3 is empty; with records up to 12 the range becomes 5
  // to 12 and the operator is told.
  range->empty = header.first < 1 || (header.first <= header.last && onFile < header.first);
  if (!range->empty && header.last > onFile) {
    range->last = onFile;
    range->notice = name_ + " holds points up to " + std::to_string(onFile) + " only.";
  }
  return true;
}

int64_t FixedJobFile::pointsToSend(int32_t first, int32_t last, bool figureMode) {
  int64_t from = std::max<int64_t>(first, 1);  // no point number below 1 ever goes out
  if (from > last) return 0;
  if (figureMode) return last - from + 1;
  // The pass's own reader keeps its first failure: counting through it
  // could keep a file that fails part way from sending anything.
  FixedRecordFile counter;
  bool isCoordinateFile = false;
  FixedHeader header;
  if (!counter.openForSending(path_, &isCoordinateFile) || !isCoordinateFile ||
      !counter.readHeader(&header))
    return -1;
  int64_t count = 0;
  PointTexts point;
  for (int64_t n = from; n <= last; ++n) {
    if (!counter.readPoint(static_cast<int32_t>(n), &point)) return -1;
    if (!emptyRecord(point)) ++count;
  }
  return count;
}

bool FixedJobFile::beginSending(int32_t first, int32_t last, bool figureMode) {
  next_ = first;
  end_ = last;
  figureMode_ = figureMode;
  if (figureMode) file_.useFigureWidth();
  return true;
}

bool FixedJobFile::nextPoint(PointTexts* point) {
  while (next_ <= end_) {
    int32_t n = static_cast<int32_t>(next_++);
    if (n < 1) continue;  // no point number below 1 ever goes out
    if (!file_.readPoint(n, point)) return false;
    if (emptyRecord(*point) && !figureMode_) continue;
    point->number = removeBlanks(decimalText(n));
    point->description = withoutTrailingBlanks(point->description);
    return true;
  }
  return false;
}

bool FixedJobFile::createForReceiving(const PcFileAnswer& answer, std::string* err) {
  if (!file_.createForReceiving(answer.path)) return fail(err, file_.error() + ".");
  createdPath_ = answer.path;
  return true;
}

bool FixedJobFile::startReceiving(bool figureMode, int width, int32_t firstPoint) {
  if (file_.writeHeader(figureMode, width, firstPoint)) return true;
  // The file was created empty for this job and cannot become a coordinate
  // file: leave nothing behind that looks like one.
  file_.close();
  // createdPath_ is set only after a successful create, so no file is removed that this job did
  // not create.
  if (!createdPath_.empty()) removeFile(createdPath_, nullptr);
  return false;
}

void FixedJobFile::discard() {
  file_.close();
  if (!createdPath_.empty()) removeFile(createdPath_, nullptr);
  createdPath_.clear();
}

bool FixedJobFile::storePoint(const ReceivedPoint& point, PointValues* kept, std::string* err) {
  *kept = point.values;
  if (passEnded_) {
    stored_.clear();
    storedCount_ = 0;
    passEnded_ = false;
  }
  bool stored = file_.fillGap(kept->number, err) &&
                file_.writePoint(kept->number, &kept->north, &kept->east, &kept->elevation,
                                 kept->description, err);
  if (stored) {
    stored_.add(kept->number);
    ++storedCount_;
  }
  return stored;
}

bool FixedJobFile::endPass(bool) {
  // A pass that stored nothing leaves nothing to check.
  if (passEnded_) {
    stored_.clear();
    storedCount_ = 0;
  }
  passEnded_ = true;
  return file_.updateHeader();
}

bool FixedJobFile::beginPassCheck(std::string*) {
  checking_ = stored_.reader();
  return true;
}

bool FixedJobFile::nextPassPoint(int32_t* number, std::string* err) {
  err->clear();
  // A record that could not be read has made the file fail.
  if (!file_.error().empty()) return fail(err, file_.error());
  if (!checking_.next(&checked_)) return false;
  *number = checked_;
  return true;
}

bool FixedJobFile::holdsAs(const ReceivedPoint& point) {
  const PointValues& v = point.values;
  std::string expected, held, unused;
  return v.number == checked_ &&
         file_.recordFor(v.number, v.north, v.east, v.elevation, v.description, &expected,
                         &unused) &&
         file_.readRecord(v.number, &held) && held == expected;
}

void runFixedCoordinateJob(ProgramContext& ctx, CoordFileMemory& memory, Direction direction,
                           bool figureMode) {
  FixedJobFile file;
  runCoordinateJob(ctx, memory, direction, figureMode, file);
}
