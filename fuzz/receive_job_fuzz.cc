// A whole receive job, coordinates, figures or a text file into either PC
// file kind, over an arbitrary cable stream, on a disk that may run full.
// Whatever arrives and wherever the disk fails, a linkfix file's header names
// only records that lie wholly in the file, and a linkcsv or text file ends
// with a whole line.
//
// Input: byte 0 picks the job, byte 1 the room on the disk, byte 2 the
// HP-71 file's point count and description width, byte 3 how the stream is
// cut into reads; the rest is what the cable brings.

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "base/number_text.h"
#include "coordxfer/coord_file_memory.h"
#include "coordxfer/csv_job_file.h"
#include "coordxfer/direction.h"
#include "coordxfer/fixed_job_file.h"
#include "csvfile/csv_coordinate_file.h"
#include "program/program_exit.h"
#include "testing/file_bytes.h"
#include "testing/scratch_dir.h"
#include "testing/test_program.h"
#include "textxfer/receive_text_file.h"

namespace {

/// A clock at which a quarter of a second passes at every reading, so that
/// the once-a-second saves happen within a stream.
class RunningClock : public FakeClock {
 public:
  double monotonicSeconds() override { return monotonic += 0.25; }
};

/// The file limit that stands for a small disk; the size-limit signal is
/// ignored (libFuzzer would take it for a fault), so that writes past it
/// fail with EFBIG as on a full disk.
void limitFiles(rlim_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit;
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

void checkFixedFile(const std::string& bytes) {
  if (bytes.size() < 118) return;
  int64_t w = int32Value(bytes.substr(116, 2));
  if (w <= 0) w = 10;
  int64_t first = int32Value(bytes.substr(12, 5));
  int64_t last = int32Value(bytes.substr(5, 6));
  if (first < 1 || last < first) return;
  int64_t needed = 2 * w + 100 + (last - first + 1) * (w + 50);
  if (static_cast<int64_t>(bytes.size()) < needed) __builtin_trap();  // a record named but missing
}

void checkCsvFile(const std::string& path, const std::string& bytes) {
  if (bytes.empty()) return;
  if (bytes.back() != '\n') __builtin_trap();  // a torn last line
  CsvCoordinateFile f;
  if (!f.openForSending(path)) return;
  CsvPointNumber n;
  while (f.readPointNumber(&n)) {
    PointTexts p;
    // Every written line holds a whole point; only a line longer than the
    // reader keeps (a cable line of 64 KB and more) may read short.
    if (!f.readPointFields(&p) && bytes.size() < LineReader::kMaxLine) __builtin_trap();
  }
}

void checkTextFile(const std::string& bytes) {
  if (!bytes.empty() && (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0))
    __builtin_trap();  // a torn last line
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int job = data[0] % 6;  // fixed/csv x coordinates/figures/text
  const bool fixed = job % 2 == 0;
  const bool listing = data[0] & 0x80;
  const rlim_t room = data[1] == 0 ? RLIM_INFINITY : 100 + rlim_t{data[1]} * 23;
  const int32_t count = 1 + data[2] % 40;
  const int16_t width = static_cast<int16_t>((data[2] >> 6) * 8);  // 0, 8, 16, 24
  const size_t chunk = 1 + data[3] % 64;
  const std::string stream(reinterpret_cast<const char*>(data) + 4, size - 4);

  ScratchDir dir;
  RunningClock clock;
  TestProgram t;
  ProgramContext ctx(t.console, t.link, t.printer, clock);
  ctx.status = {"JOB", count, width, "NOTES"};
  for (size_t at = 0; at < stream.size(); at += chunk) t.port.deliver(stream.substr(at, chunk));

  // The operator takes the defaults, and a second pass if one is offered.
  t.console.typeLine("");
  t.console.typeLine("out.dat");
  if (job < 4) {
    t.console.type(listing ? "Y" : "N");
    if (job < 2) {
      t.console.typeLine("");
      t.console.typeLine("");
      t.console.type("Y");
      t.console.typeLine("1");
      t.console.typeLine("");
      t.console.type("N");
    }
  } else {
    t.console.type(listing ? "Y" : "N");
  }

  limitFiles(room);
  try {
    CoordFileMemory memory;
    bool figures = job == 2 || job == 3;
    if (job >= 4)
      receiveTextFile(ctx);
    else if (fixed)
      runFixedCoordinateJob(ctx, memory, Direction::Receive, figures);
    else
      runCsvCoordinateJob(ctx, memory, Direction::Receive, figures);
  } catch (const ProgramExit&) {
    // The abort sequence: the files are closed by now.
  } catch (const std::logic_error&) {
    // The fake console's guard against waiting for ever with keys left.
  }
  limitFiles(RLIM_INFINITY);

  std::string path = dir.path() + "/OUT.DAT";
  std::string bytes = readFile(path);
  if (job >= 4)
    checkTextFile(bytes);
  else if (fixed)
    checkFixedFile(bytes);
  else
    checkCsvFile(path, bytes);
  return 0;
}
