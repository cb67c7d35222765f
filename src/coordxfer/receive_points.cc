#include "coordxfer/receive_points.h"

#include <algorithm>
#include <cstdint>

#include "base/number_text.h"
#include "base/screen_text.h"
#include "console/transfer_summary.h"
#include "coordxfer/coord_file_memory.h"
#include "coordxfer/coordinate_job.h"
#include "coordxfer/field_writer.h"
#include "coordxfer/job_file.h"
#include "coordxfer/transfer_listing.h"
#include "link/exchange.h"
#include "link/link_port.h"
#include "link/program_context.h"
#include "platform/console.h"
#include "textxfer/notice_screen.h"

namespace {

const double kLinkNoElevation = -999999;

/// Received points reach the system at least this often while they arrive.
const double kSaveSeconds = 1.0;

/// The number of a received point; a figure job counts from the HP-71
/// file's last point on. False when the number lies beyond the 32-bit range.
bool pointNumber(const std::string& line, bool figureMode, int32_t hp71Count, int32_t* number) {
  int32_t received = 0;
  if (!roundToInt32(numericValue(line), &received)) return false;
  int64_t n = received;
  if (figureMode) n -= hp71Count;
  *number = static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
  return true;
}

/// Shows why the file refused something, once for a run of the same reason
/// (a disk that has failed refuses every later write alike).
class ProblemLines {
 public:
  explicit ProblemLines(ProgramContext& ctx) : ctx_(ctx) {}
  void show(const std::string& problem) {
    if (problem == last_) return;
    last_ = problem;
    ctx_.console.printLine(problem);
  }

 private:
  ProgramContext& ctx_;
  std::string last_;
};

}  // namespace

bool receivePoints(ProgramContext& ctx, CoordinateJob& job, int32_t firstPoint, int32_t lastPoint) {
  JobFile& file = *job.pcFile;
  CoordFileMemory& memory = *job.memory;
  ctx.link.sendLine(job.figureMode ? "9" : "6");
  answerRequest(ctx, decimalText(firstPoint));
  answerRequest(ctx, decimalText(lastPoint));
  if (job.firstPass && job.listing) {
    file.clearFirstPoint();
    memory.coordFileFirstPoint = 0;
    job.listingPrinter->printHeader(job.pcFileName, job.figureMode);
  }

  ProblemLines problems(ctx);
  PointTally stored;  ///< the points this pass put into the PC file
  PointValues point;
  bool refused = false;  ///< the point arriving is not stored
  // Stored points reach the system once a second while they stream, and
  // whenever the program is about to wait for the HP-71: a stream that stops
  // leaves nothing in memory, and a full-speed one is written in blocks.
  double lastSave = ctx.clock.monotonicSeconds();
  bool unsaved = false;
  auto save = [&] {
    if (!file.savePoints()) problems.show(file.error());
    lastSave = ctx.clock.monotonicSeconds();
    unsaved = false;
  };
  auto nextLine = [&] {
    if (unsaved && !ctx.link.lineReady()) save();
    return ctx.link.receiveLine();
  };
  int pointLineIndex = 1;
  for (std::string line = nextLine(); line != "?"; line = nextLine()) {
    ctx.console.printLine(screenText(line));
    std::string field;
    bool complete = false;
    switch (pointLineIndex) {
      case 1:
        refused = !pointNumber(line, job.figureMode, ctx.status.hp71Count, &point.number);
        if (refused)
          problems.show("Point " + removeBlanks(line) +
                        (numericValue(line) > 0
                             ? " is above 2147483647 and is not stored."
                             : " has no place in the PC file and is not stored."));
        field = removeBlanks(decimalText(point.number));
        break;
      case 2:
        point.north = numericValue(line);
        field = line;
        break;
      case 3:
        point.east = numericValue(line);
        field = line;
        break;
      case 4:
        point.elevation = numericValue(line);
        field = line;
        if (!job.figureMode && (point.elevation < -100 || point.elevation == 0)) {
          point.elevation = kLinkNoElevation;
          field = "-999999";
        }
        complete = job.hp71DescWidth == 0;
        break;
      default:
        point.description = line == "\x1b" ? "" : line;
        complete = true;
        break;
    }
    FieldWriter* fields = job.fieldWriter;
    if (pointLineIndex <= 4 && fields && !refused && !fields->writeField(field))
      problems.show(fields->error());
    if (complete && !refused) {
      // The file may keep other values than those received; the listing
      // shows what it keeps.
      PointValues kept = point;
      std::string why;
      if (!file.storePoint(&kept, &why)) {
        problems.show(why);
      } else {
        stored.add(kept.number);
        if (job.listing)
          job.listingPrinter->printPoint(kept.number, kept.north, kept.east, kept.elevation,
                                         kept.description);
      }
      unsaved = true;
      if (ctx.clock.monotonicSeconds() - lastSave >= kSaveSeconds) save();
    }
    if (complete) pointLineIndex = 0;
    ++pointLineIndex;
  }

  bool done = file.endPass(job.firstPass);
  memory.coordFileFirstPoint = file.firstPoint();
  memory.coordFileLastPoint = file.lastPoint();
  if (done) {
    setTransferSummary(ctx,
                       pointsSummary(stored, SummaryWay::Stored, job.figureMode, job.pcFileName));
    return true;
  }
  showNoticeScreen(
      ctx, {file.error() + ".", job.pcFileName + " holds the points written before the failure."});
  return false;
}
