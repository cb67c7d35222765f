#include "coordxfer/receive_points.h"

#include <algorithm>
#include <cstdint>

#include "coordxfer/coordinate_job.h"
#include "coordxfer/job_file.h"
#include "coordxfer/transfer_listing.h"
#include "link/exchange.h"
#include "link/link_port.h"
#include "link/number_text.h"
#include "link/program_context.h"
#include "platform/console.h"
#include "textxfer/notice_screen.h"

namespace {

const double kLinkNoElevation = -999999;

/// The number of a received point; a figure job counts from the HP-71
/// file's last point on.
int32_t pointNumber(const std::string& line, bool figureMode, int32_t hp71Count) {
  int64_t n = int32Value(line);
  if (figureMode) n -= hp71Count;
  return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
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
  bool firstPass = job.passAnswer == kFirstPassAnswer;
  ctx.link.sendLine(job.figureMode ? "9" : "6");
  answerRequest(ctx, decimalText(firstPoint));
  answerRequest(ctx, decimalText(lastPoint));
  if (firstPass && job.listing) {
    file.clearFirstPoint();
    ctx.coordFileFirstPoint = 0;
    job.listingPrinter->printHeader(job.pcFileName, job.figureMode);
  }

  ProblemLines problems(ctx);
  int32_t n = 0;
  double north = 0, east = 0, elevation = 0;
  std::string description;
  int pointLineIndex = 1;
  for (std::string line = ctx.link.receiveLine(); line != "?"; line = ctx.link.receiveLine()) {
    ctx.console.printLine(line);
    std::string field;
    bool complete = false;
    switch (pointLineIndex) {
      case 1:
        n = pointNumber(line, job.figureMode, ctx.status.hp71Count);
        field = removeBlanks(decimalText(n));
        break;
      case 2:
        north = numericValue(line);
        field = line;
        break;
      case 3:
        east = numericValue(line);
        field = line;
        break;
      case 4:
        elevation = numericValue(line);
        field = line;
        if (!job.figureMode && (elevation < -100 || elevation == 0)) {
          elevation = kLinkNoElevation;
          field = "-999999";
        }
        complete = job.hp71DescWidth == 0;
        break;
      default:
        description = line == "\x1b" ? "" : line;
        complete = true;
        break;
    }
    if (pointLineIndex <= 4 && !file.receiveField(field)) problems.show(file.lastError());
    if (complete) {
      if (!file.storePoint(n, north, east, elevation, description)) problems.show(file.lastError());
      pointLineIndex = 0;
    }
    ++pointLineIndex;
  }

  bool done = file.endPass(firstPass);
  ctx.coordFileFirstPoint = file.firstPoint();
  ctx.coordFileLastPoint = file.lastPoint();
  if (done) return true;
  showNoticeScreen(ctx, {file.lastError() + ".",
                         job.pcFileName + " holds the points written before the failure."});
  return false;
}
