// 100,000 readPoint calls at random point numbers of a 999,999-point file.

#include <random>

#include "files_bench_util.h"
#include "fixedfile/fixed_record_file.h"

int main() {
  static ScratchDir dir;  // static: removed even when check() exits
  std::string path = dir.path() + "/READ.DAT";
  {
    FixedRecordFile f;
    check(f.createForReceiving(path), f.error());
    check(f.writeHeader(false, 40, 1), f.error());
    // n runs 1, 998, 1995 and so on up to 999992, which makes 1004 written points; before each one
    // fillGap is called for the numbers skipped since the last.
    for (int32_t n = 1; n <= 999999; n += 997) {
      double north = n, east = n + 0.5, elevation = 100;
      std::string why;
      check(f.fillGap(n, &why), why);
      check(f.writePoint(n, &north, &east, &elevation, "POINT", &why), why);
    }
    check(f.updateHeader(), f.error());
  }

  FixedRecordFile f;
  bool isCoordinateFile = false;
  check(f.openForSending(path, &isCoordinateFile) && isCoordinateFile, f.error());
  FixedHeader header;
  check(f.readHeader(&header), f.error());
  // The constant seed repeats the same sequence of picks on every run, so timings can be compared.
  std::mt19937 random(71);
  // Both bounds are inclusive, so the first and last points can be picked too.
  std::uniform_int_distribution<int32_t> pick(header.first, header.last);
  PointTexts point;
  size_t stored = 0;
  double start = monotonicSeconds();
  for (int i = 0; i < 100000; ++i) {
    check(f.readPoint(pick(random), &point), f.error());
    // Every north written above is at least 1, so a zero text can't come from one of those points.
    if (point.north != "0.00000000") ++stored;
  }
  double seconds = secondsSince(start);
  std::printf("readPoint x100000 random in 1..%d w=40: %.2f s (goal < 0.5 s), %zu stored points\n",
              header.last, seconds, stored);
  return 0;
}
