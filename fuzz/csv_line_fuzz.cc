// The comma-separated line reader: one line split into fields, and a whole
// file read line by line the way a send transfer reads it.

#include <cstdint>
#include <string>

#include "csvfile/csv_coordinate_file.h"
#include "csvfile/csv_line.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  parseCsvLine(text);

  ScratchFile file("fuzz_csv_line", data, size);
  CsvCoordinateFile f;
  if (!f.openForSending(file.path)) return 0;
  int32_t lo, hi;
  f.scanRange(&lo, &hi);
  f.rewind();
  size_t lines = 0;
  while (!f.atEnd()) {
    CsvPointNumber n;
    if (!f.readPointNumber(&n)) __builtin_trap();  // not at the end, so a line must come
    PointTexts p;
    if (n.value % 2)
      f.readPointFields(&p);
    else
      f.skipRestOfLine();
    if (++lines > size + 1) __builtin_trap();  // more lines than bytes: a hang
  }
  return 0;
}
