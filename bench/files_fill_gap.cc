// fillGap from point 1 to point 999,999 in a width-10 file (about 60 MB);
// 999999 is the highest point number the header can hold.

#include <sys/stat.h>

#include "files_bench_util.h"
#include "fixedfile/fixed_record_file.h"

int main() {
  static ScratchDir dir;  // static: removed even when check() exits
  std::string path = dir.path() + "/GAP.DAT";
  double start = monotonicSeconds();
  {
    FixedRecordFile f;
    check(f.createForReceiving(path), f.error());
    check(f.writeHeader(false, 10, 1), f.error());
    double north = 1, east = 1, elevation = 1;
    std::string why;
    check(f.fillGap(1, &why), why);
    check(f.writePoint(1, &north, &east, &elevation, "FIRST", &why), why);
    check(f.fillGap(999999, &why), why);
    check(f.writePoint(999999, &north, &east, &elevation, "LAST", &why), why);
    check(f.updateHeader(), f.error());
    check(f.close(), f.error());
  }
  double seconds = secondsSince(start);
  struct stat st;
  check(stat(path.c_str(), &st) == 0 && st.st_size == 120 + 999999LL * 60 + 1, "file size");
  std::printf("fillGap 1..999999 w=10: %.2f s (goal < 1 s), peak RSS %.1f MB (goal < 16 MB)\n",
              seconds, peakRssMb());
  return 0;
}
