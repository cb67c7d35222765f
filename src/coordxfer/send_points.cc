#include "coordxfer/send_points.h"

#include "base/number_text.h"
#include "console/transfer_summary.h"
#include "coordxfer/coordinate_job.h"
#include "coordxfer/job_file.h"
#include "link/exchange.h"
#include "link/link_port.h"
#include "link/program_context.h"
#include "platform/console.h"
#include "textxfer/notice_screen.h"

namespace {

void fieldExchange(ProgramContext& ctx, const std::string& text) {
  ctx.console.printLine(text);
  answerRequest(ctx, text);
}

}  // namespace

bool sendPoints(ProgramContext& ctx, CoordinateJob& job, int32_t firstPoint, int32_t lastPoint) {
  JobFile& file = *job.pcFile;
  size_t width = job.hp71DescWidth > 0 ? static_cast<size_t>(job.hp71DescWidth) : 0;
  ctx.link.sendLine(job.figureMode ? "10" : "5");
  bool readable = file.beginSending(firstPoint, lastPoint, job.figureMode);
  PointTexts point;
  PointTally sent;
  for (;;) {
    bool more = readable && file.nextPoint(&point);
    for (const std::string& line : file.takePassedOver()) ctx.console.printLine(line);
    if (!more) break;
    // The file's no-elevation value, and anything below it, goes out as the link's.
    if (numericValue(point.elevation) <= -9999) point.elevation = "-999999";
    if (point.description.size() > width) point.description.resize(width);
    fieldExchange(ctx, point.number);
    fieldExchange(ctx, point.north);
    fieldExchange(ctx, point.east);
    fieldExchange(ctx, point.elevation);
    ctx.console.printLine(point.description);
    if (job.hp71DescWidth != 0) answerRequest(ctx, point.description);
    sent.add(int32Value(point.number));
  }
  answerRequest(ctx, "?");
  if (readable && file.error().empty()) {
    setTransferSummary(ctx, pointsSummary(sent, SummaryWay::Sent, job.figureMode, job.pcFileName));
    return true;
  }
  showNoticeScreen(ctx,
                   {file.error() + ".", "The points before the failure were sent to the HP-71."});
  return false;
}
