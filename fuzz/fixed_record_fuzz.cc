// The fixed-record header and record reader over arbitrary file contents,
// and a send pass the way linkfix makes one: a file whose layout check
// passes is read, and no value handed to the HP-71 ever holds a line end or
// a NUL.

#include <algorithm>
#include <cstdint>
#include <string>

#include "coordxfer/fixed_job_file.h"
#include "coordxfer/send_points.h"
#include "fixedfile/fixed_record_file.h"
#include "pcfiles/pc_file_name.h"
#include "scratch_file.h"

namespace {

bool holdsLineEndOrNul(const PointTexts& p) {
  for (const std::string* t : {&p.number, &p.north, &p.east, &p.elevation, &p.description})
    if (t->find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScratchFile file("fuzz_fixed_record", data, size);
  bool figures = size > 20 && data[19] & 1;
  {
    FixedRecordFile f;
    bool isCoordinateFile = false;
    if (!f.openForSending(file.path, &isCoordinateFile) || !isCoordinateFile) return 0;
    FixedHeader header;
    if (!f.readHeader(&header)) return 0;
    if (figures) f.useFigureWidth();
    std::string cause;
    if (!f.checkLayout(&cause)) __builtin_trap();  // a file that opened can be read
    int64_t numbers[] = {header.first, header.last, header.first + 1LL, header.last - 1LL, 0, 1,
                         -1,           INT32_MAX,   INT32_MIN,          header.first - 1LL};
    for (int64_t n : numbers) {
      if (n > INT32_MAX || n < INT32_MIN) continue;
      PointTexts p;
      f.readPoint(static_cast<int32_t>(n), &p);
      if (p.description.size() > 40) __builtin_trap();
    }
  }

  // A send pass over the offered range (its first 200 points at most).
  FixedJobFile job;
  PcFileAnswer answer;
  answer.name = "F.CRD";
  answer.path = file.path;
  std::string err;
  JobFileRange range;
  if (!job.openForSending(answer, figures, &err) || !job.readRange(&range) || range.empty) return 0;
  int32_t last = static_cast<int32_t>(std::min<int64_t>(range.last, range.first + 199LL));
  if (!job.beginSending(range.first, last, figures)) return 0;
  PointTexts p;
  size_t width = size % 41;
  while (job.nextPoint(&p)) {
    preparePointForLink(&p, width);
    if (holdsLineEndOrNul(p) || p.description.size() > width) __builtin_trap();
  }
  return 0;
}
