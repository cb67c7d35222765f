#include "coordxfer/send_points.h"

#include <algorithm>

#include "base/number_text.h"
#include "base/one_line_text.h"
#include "coordxfer/coordinate_job.h"
#include "coordxfer/job_file.h"
#include "dialogue/dialogue.h"
#include "dialogue/notice_screen.h"
#include "dialogue/progress_meter.h"
#include "dialogue/transfer_summary.h"
#include "link/exchange.h"
#include "link/link_port.h"
#include "link/support_note.h"
#include "platform/console.h"
#include "program/program_context.h"

namespace {

// The value is shown before the request is awaited, so the screen already holds it while the HP-71
// is still to ask.
void fieldExchange(ProgramContext& ctx, const std::string& text) {
  ctx.console.printLine(text);
  answerRequest(ctx, text);
}

/// Tells the operator, the first time in a pass, that a value of the file
/// had to change to go out: one line for each kind of change.
class ChangeNotice {
 public:
  explicit ChangeNotice(ProgramContext& ctx) : ctx_(ctx) {}

  // Each kind is told once. If point 2 had a line end and point 5 has both a line end and a NUL,
  // point 5 reports only the NUL.
  void tell(const std::string& number, const LinkChanges& changes) {
    bool lineEnds = changes.lineEnds && !toldLineEnds_;
    bool nuls = changes.nuls && !toldNuls_;
    if (!lineEnds && !nuls) return;
    toldLineEnds_ |= lineEnds;
    toldNuls_ |= nuls;
    std::string what = lineEnds && nuls ? "line ends go out as blanks and NULs are left out"
                       : lineEnds       ? "a line end in a value goes out as a blank"
                                        : "NUL characters in a value are left out";
    tellLine(ctx_, "Point " + number + ": " + what + ", in this and any later point.");
  }

 private:
  ProgramContext& ctx_;
  bool toldLineEnds_ = false;
  bool toldNuls_ = false;
};

}  // namespace

// The order matters: cleaning comes first, so "-99", NUL, "99" is seen as -9999 by the elevation
// rule, and the cut counts only characters that really go out.
LinkChanges preparePointForLink(PointTexts* point, size_t width) {
  LinkChanges changes;
  // The HP-71 takes each line as the answer to one question: a line end in a
  // value would answer the next one.
  for (std::string* text :
       {&point->number, &point->north, &point->east, &point->elevation, &point->description}) {
    LinkValue value = linkValue(*text);
    changes.lineEnds |= value.lineEndsChanged;
    changes.nuls |= value.nulsDropped;
    *text = value.text;
  }
  // The file's no-elevation value, and anything below it, goes out as the link's.
  if (numericValue(point->elevation) <= -9999) point->elevation = "-999999";
  // Only a longer text is resized, since resize would pad a shorter one with NULs.
  if (point->description.size() > width) point->description.resize(width);
  return changes;
}

bool sendPoints(ProgramContext& ctx, CoordinateJob& job, int32_t firstPoint, int32_t lastPoint) {
  JobFile& file = *job.pcFile;
  size_t width = job.hp71DescWidth > 0 ? static_cast<size_t>(job.hp71DescWidth) : 0;
  // The line counts the file's points in the range where the file can tell
  // them; otherwise the range bounds them, and the point numbers tell how
  // far the pass has come.
  int64_t toSend = file.pointsToSend(firstPoint, lastPoint, job.figureMode);
  bool counted = toSend >= 0;
  int64_t rangeSize = lastPoint < firstPoint ? 0 : static_cast<int64_t>(lastPoint) - firstPoint + 1;
  ctx.link.sendLine(job.figureMode ? "10" : "5");
  bool readable = file.beginSending(firstPoint, lastPoint, job.figureMode);
  ChangeNotice notice(ctx);
  PointTexts point;
  PointTally sent;
  ProgressMeter meter(ctx, "Sending " + job.pcFileName, job.figureMode ? "figure point" : "point",
                      counted ? toSend : rangeSize, !counted);
  int64_t reach = 0;
  for (;;) {
    bool more = readable && file.nextPoint(&point);
    for (const std::string& line : file.takePassedOver()) tellLine(ctx, line);
    if (!more) break;
    notice.tell(point.number, preparePointForLink(&point, width));
    fieldExchange(ctx, point.number);
    fieldExchange(ctx, point.north);
    fieldExchange(ctx, point.east);
    fieldExchange(ctx, point.elevation);
    ctx.console.printLine(point.description);
    if (job.hp71DescWidth != 0) answerRequest(ctx, point.description);
    sent.add(int32Value(point.number));
    if (counted) {
      meter.update(sent.count);
    } else {
      reach = std::max(reach, int32Value(point.number) - static_cast<int64_t>(firstPoint) + 1);
      meter.update(sent.count, reach);
    }
  }
  meter.end();
  answerRequest(ctx, "?");
  if (readable && file.error().empty()) {
    setTransferSummary(ctx, pointsSummary(sent, SummaryWay::Sent, job.figureMode, job.pcFileName));
    return true;
  }
  supportNote(ctx, "pass cut short: " +
                       pointsSummary(sent, SummaryWay::Sent, job.figureMode, job.pcFileName));
  showNoticeScreen(ctx,
                   {file.error() + ".", "The points before the failure were sent to the HP-71."});
  return false;
}
