#include "coordxfer/receive_points.h"

#include <cstdint>
#include <vector>

#include "base/number_text.h"
#include "base/screen_text.h"
#include "coordxfer/coord_file_memory.h"
#include "coordxfer/coordinate_job.h"
#include "coordxfer/job_file.h"
#include "coordxfer/point_lines.h"
#include "coordxfer/transfer_listing.h"
#include "dialogue/dialogue.h"
#include "dialogue/notice_screen.h"
#include "dialogue/progress_meter.h"
#include "dialogue/transfer_summary.h"
#include "link/exchange.h"
#include "link/link_port.h"
#include "link/support_note.h"
#include "platform/console.h"
#include "program/program_context.h"
#include "program/program_exit.h"

namespace {

/// Received points reach the system at least this often while they arrive:
/// a tenth of a second, so that with what the port has read ahead (at most
/// 512 KB, less than a tenth of a second at full pseudo-terminal speed) a
/// kill loses less than the last quarter of a second of the stream.
const double kSaveSeconds = 0.1;

/// Where a pass's received points go: into the PC file, onto the listing,
/// and from the file to the system. Why the file refused something is shown
/// once for a run of the same reason (a disk that has failed refuses every
/// later write alike).
class PointStore {
 public:
  PointStore(ProgramContext& ctx, CoordinateJob& job)
      : ctx_(ctx), job_(job), lastSave_(ctx.clock.monotonicSeconds()) {}

  /// A point whose number the file cannot name.
  void refuse(const std::string& numberLine) {
    show("Point " + removeBlanks(numberLine) +
         (numericValue(numberLine) > 0 ? " is above 2147483647 and is not stored."
                                       : " has no place in the PC file and is not stored."));
  }

  /// Stores a whole point and lists it as the file keeps it; the first
  /// point reaches the system at once, with what names it in the file, and
  /// the others every kSaveSeconds while they stream.
  void store(const ReceivedPoint& point) {
    std::string why;
    if (!job_.pcFile->storePoint(point, &kept_, &why)) {
      show(why);
    } else {
      stored_.push_back({job_.pointsStored++, kept_.number});
      if (job_.listing && !quiet_)
        job_.listingPrinter->printPoint(kept_.number, kept_.north, kept_.east, kept_.elevation,
                                        kept_.description);
    }
    unsaved_ = true;
    if (!saved_ || ctx_.clock.monotonicSeconds() - lastSave_ >= kSaveSeconds) save();
  }

  /// Before the program waits for the HP-71: a stream that stops leaves
  /// nothing in memory, and a full-speed one is written in blocks.
  void beforeWait() {
    if (unsaved_ && !ctx_.link.lineReady()) save();
  }

  /// Hands what is stored to the system now.
  void saveStored() {
    if (unsaved_) save();
  }

  /// From now on nothing is shown or listed: the abort sequence has cleared
  /// the screen, and a printer is not waited for on the way out.
  void quiet() { quiet_ = true; }

  /// The points this pass put into the PC file that the file holds now
  /// (a failed write may have lost some that were stored).
  PointTally held() const {
    PointTally tally;
    for (const StoredPoint& p : stored_)
      if (job_.pcFile->holds(p.order, p.number)) tally.add(p.number);
    return tally;
  }

 private:
  /// The points go to the system first and to the screen after, so a point
  /// the operator sees received is in the file whatever ends the program
  /// next. Handing them to the system does not wait for the disk; the sync
  /// at the end of the pass does, and the screen is brought up first there.
  void save() {
    bool saved = job_.pcFile->savePoints();
    ctx_.console.flush();
    if (!saved) show(job_.pcFile->error());
    lastSave_ = ctx_.clock.monotonicSeconds();
    unsaved_ = false;
    saved_ = true;
  }
  void show(const std::string& problem) {
    if (quiet_ || problem == lastProblem_) return;
    lastProblem_ = problem;
    tellLine(ctx_, problem);
  }

  /// A point stored, by its place among the job's stored points.
  struct StoredPoint {
    int64_t order;
    int32_t number;
  };

  ProgramContext& ctx_;
  CoordinateJob& job_;
  std::vector<StoredPoint> stored_;
  PointValues kept_;  ///< the last point as the file keeps it, kept for its room
  double lastSave_;
  bool unsaved_ = false;
  bool saved_ = false;  ///< a save has come in this pass
  bool quiet_ = false;
  std::string lastProblem_;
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

  PointLines lines(job.figureMode, ctx.status.hp71Count, job.hp71DescWidth != 0);
  PointStore store(ctx, job);
  // The HP-71 streams the points of the range it has, in order: how far the
  // numbers have come tells how far the pass is. A figure pass's range lines
  // say nothing of its size.
  int64_t rangeSize = job.figureMode || lastPoint < firstPoint
                          ? 0
                          : static_cast<int64_t>(lastPoint) - firstPoint + 1;
  ProgressMeter meter(ctx, "Receiving " + ctx.status.defaultHp71CoordFile,
                      job.figureMode ? "figure point" : "point", rangeSize, true);
  int64_t arrived = 0;
  auto nextLine = [&] {
    store.beforeWait();
    return ctx.link.receiveLine();
  };
  auto take = [&](const std::string& line) {
    switch (lines.add(line)) {
      case PointLines::Refused:
        store.refuse(line);
        break;
      case PointLines::Complete:
        store.store(lines.point());
        meter.update(++arrived, lines.point().values.number - static_cast<int64_t>(firstPoint) + 1);
        break;
      case PointLines::More:
        break;
    }
  };
  try {
    for (std::string line = nextLine(); line != "?"; line = nextLine()) {
      ctx.console.printLine(screenText(line));
      take(line);
    }
  } catch (const ProgramExit&) {
    // A stop (ESC, a signal, a port gone) ends the program, but the whole
    // points that had already arrived are stored before the file is closed;
    // a point cut off in the middle never completes.
    store.quiet();
    std::string line;
    while (ctx.link.takeKeptLine(&line) && line != "?") take(line);
    store.saveStored();
    throw;
  }

  meter.end();
  ctx.console.flush();  // the stream stands on the screen during the sync
  bool done = file.endPass(job.firstPass);
  memory.coordFileFirstPoint = file.firstPoint();
  memory.coordFileLastPoint = file.lastPoint();
  // Counted after the end of the pass: what the file holds.
  PointTally held = store.held();
  if (done) {
    setTransferSummary(ctx, pointsSummary(held, SummaryWay::Stored, job.figureMode, job.pcFileName),
                       file.takePassNotes());
    return true;
  }
  supportNote(ctx, "pass cut short: " +
                       pointsSummary(held, SummaryWay::Stored, job.figureMode, job.pcFileName));
  showNoticeScreen(
      ctx, {file.error() + ".", job.pcFileName + " holds the points written before the failure."});
  return false;
}
