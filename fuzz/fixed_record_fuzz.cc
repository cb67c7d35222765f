// The fixed-record header and record reader over arbitrary file contents.

#include <cstdint>
#include <string>

#include "fixedfile/fixed_record_file.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScratchFile file("fuzz_fixed_record", data, size);
  FixedRecordFile f;
  bool isCoordinateFile = false;
  if (!f.openForSending(file.path, &isCoordinateFile) || !isCoordinateFile) return 0;
  FixedHeader header;
  if (!f.readHeader(&header)) return 0;
  if (size > 20 && data[19] & 1) f.useFigureWidth();
  int64_t numbers[] = {header.first, header.last, header.first + 1LL, header.last - 1LL, 0, 1,
                       -1,           INT32_MAX,   INT32_MIN,          header.first - 1LL};
  for (int64_t n : numbers) {
    if (n > INT32_MAX || n < INT32_MIN) continue;
    PointTexts p;
    f.readPoint(static_cast<int32_t>(n), &p);
    if (p.description.size() > 40) __builtin_trap();
  }
  return 0;
}
