// The comma-separated line reader: one line split into fields, and a whole
// file read line by line the way a send transfer reads it. No value that
// the send hands to the HP-71 ever holds a line end or a NUL, and the reader
// itself never gives a field a line end: every line of the file is a line.

#include <cstdint>
#include <string>

#include "coordxfer/csv_job_file.h"
#include "coordxfer/send_points.h"
#include "csvfile/csv_coordinate_file.h"
#include "csvfile/csv_line.h"
#include "pcfiles/pc_file_name.h"
#include "scratch_file.h"

namespace {

bool holdsLineEnd(const PointTexts& p) {
  for (const std::string* t : {&p.number, &p.north, &p.east, &p.elevation, &p.description})
    if (t->find_first_of("\r\n") != std::string::npos) return true;
  return false;
}

bool holdsNul(const PointTexts& p) {
  for (const std::string* t : {&p.number, &p.north, &p.east, &p.elevation, &p.description})
    if (t->find('\0') != std::string::npos) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  parseCsvLine(text);

  ScratchFile file("fuzz_csv_line", data, size);
  {
    CsvCoordinateFile f;
    if (!f.openForSending(file.path)) return 0;
    int32_t lo, hi;
    f.scanRange(&lo, &hi);
    f.rewind();
    size_t lines = 0;
    while (!f.atEnd()) {
      CsvPointNumber n;
      if (!f.readPointNumber(&n)) __builtin_trap();  // not at the end, so a line must come
      if (n.text.find_first_of("\r\n") != std::string::npos) __builtin_trap();
      PointTexts p;
      if (n.value % 2) {
        if (f.readPointFields(&p) && holdsLineEnd(p)) __builtin_trap();
      } else {
        f.skipRestOfLine();
      }
      if (++lines > size + 1) __builtin_trap();  // more lines than bytes: a hang
    }
  }

  // A send pass over the whole range, as the HP-71 gets it.
  CsvJobFile job;
  PcFileAnswer answer;
  answer.name = "F.CSV";
  answer.path = file.path;
  std::string err;
  JobFileRange range;
  if (!job.openForSending(answer, false, &err) || !job.readRange(&range) || range.empty) return 0;
  if (!job.beginSending(range.first, range.last, false)) return 0;
  PointTexts p;
  size_t width = size % 41;
  for (size_t points = 0; job.nextPoint(&p); ++points) {
    preparePointForLink(&p, width);
    if (holdsLineEnd(p) || holdsNul(p) || p.description.size() > width) __builtin_trap();
    if (points > size + 1) __builtin_trap();
  }
  job.close();
  return 0;
}
