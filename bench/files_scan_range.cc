// scanRange over a comma-separated file of 1,000,000 lines.

#include <cstdio>

#include "csvfile/csv_coordinate_file.h"
#include "files_bench_util.h"

int main() {
  static ScratchDir dir;  // static: removed even when check() exits
  std::string path = dir.path() + "/SCAN.CSV";
  {
    CsvCoordinateFile f;
    check(f.createForReceiving(path), f.error());
    char buf[64];
    // 7919 and the prime 1000003 share no factor, so no number repeats and none is 0: n = 126
    // gives 997794, n = 127 wraps to 5710. The product passes the 32-bit range, hence the LL.
    for (int n = 1; n <= 1000000; ++n) {
      // Shuffled numbers, so that both bounds keep moving.
      long long number = (n * 7919LL) % 1000003;
      PointTexts point;
      std::snprintf(buf, sizeof buf, "%lld", number);
      point.number = buf;
      std::snprintf(buf, sizeof buf, "%.4f", 5000 + n * 0.0137);
      point.north = point.east = buf;
      point.elevation = "101.25";
      // The comma inside the description is also the character that separates the fields.
      point.description = "IRON PIN, NE CORNER";
      check(f.writePoint(point), f.error());
    }
    check(f.close(), f.error());
  }

  CsvCoordinateFile f;
  check(f.openForSending(path), f.error());
  // Left unset here; check() ends the run if the scan fails, before they are printed.
  int32_t lo, hi;
  double start = monotonicSeconds();
  check(f.scanRange(&lo, &hi), f.error());
  double seconds = secondsSince(start);
  std::printf("scanRange 1000000 lines: %.2f s (goal < 1 s), range %d..%d\n", seconds, lo, hi);
  return 0;
}
