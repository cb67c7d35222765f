/*
 * Settles which points one pass of a coordinate job moves and, after the pass, whether another
 * follows. choosePointRange writes job.firstPoint, sets up the PC file in the first receive pass,
 * then writes job.lastPoint, and this order matters. A figure job reads its range from job.memory,
 * other jobs ask the operator. The prompts share ctx.pendingMessage, which carries the range
 * message from a rejected answer to the next showing and is emptied once the prompt is settled.
 */
#include "coordxfer/point_range.h"

#include "base/number_text.h"
#include "coordxfer/coord_file_memory.h"
#include "coordxfer/coordinate_job.h"
#include "coordxfer/job_file.h"
#include "dialogue/dialogue.h"
#include "dialogue/notice_screen.h"
#include "dialogue/transfer_summary.h"
#include "link/support_note.h"
#include "platform/console.h"
#include "program/program_context.h"

namespace {

/// One showing of a range prompt: the message above it when one is set,
/// otherwise `rangeMessage` is set for the next showing. Returns the answer.
std::string rangePrompt(ProgramContext& ctx, const std::string& rangeMessage,
                        const std::string& prompt) {
  ctx.console.clearScreen();
  // The first showing is silent because choosePointRange clears pendingMessage beforehand. The
  // message then stays set, so each repeat beeps and shows the range.
  if (!ctx.pendingMessage.empty()) {
    ctx.console.beep();
    tellLine(ctx, ctx.pendingMessage);
    ctx.console.printLine("");
  } else {
    ctx.pendingMessage = rangeMessage;
  }
  return promptLine(ctx, prompt);
}

/// A typed point number within the bounds; false for anything else (a
/// value beyond the 32-bit range included).
bool pointWithin(const std::string& answer, int32_t low, int32_t high, int32_t* point) {
  // The answer is rounded straight into the job's field, so a rejected number stays there until
  // the next answer replaces it. When the conversion fails, the && below keeps *point from being
  // read.
  bool representable = roundToInt32(numericValue(answer), point);
  return representable && low <= *point && *point <= high;
}

/// False when a later pass is skipped by an empty answer.
bool askFirstPoint(ProgramContext& ctx, CoordinateJob& job) {
  bool firstPass = job.firstPass;
  std::string low = removeBlanks(job.lowestText);
  std::string message =
      "First point must be between " + low + " and " + removeBlanks(job.highestText) + ".";
  std::string prompt = firstPass ? "Enter first point to transfer (default = " + low + ") > "
                                 : "Enter first point to transfer > ";
  for (;;) {
    std::string answer = rangePrompt(ctx, message, prompt);
    if (answer.empty()) {
      if (!firstPass) {
        ctx.pendingMessage.clear();
        return false;
      }
      // The default skips pointWithin: choosePointRange has already checked that lowestPoint is
      // not above highestPoint.
      job.firstPoint = job.lowestPoint;
      break;
    }
    if (pointWithin(answer, job.lowestPoint, job.highestPoint, &job.firstPoint)) break;
  }
  ctx.pendingMessage.clear();
  return true;
}

// Takes job.firstPoint as the lower bound, so it must run after askFirstPoint. With 5 to 10
// allowed and 9 chosen first, an empty answer means 9 to 10 in the first pass and 9 to 9 in a
// later one.
void askLastPoint(ProgramContext& ctx, CoordinateJob& job) {
  bool firstPass = job.firstPass;
  std::string high = removeBlanks(job.highestText);
  std::string message = "Last point must be between " + removeBlanks(decimalText(job.firstPoint)) +
                        " and " + high + ".";
  std::string prompt = firstPass ? "Enter last point to transfer (default = " + high + ") > "
                                 : "Enter last point to transfer > ";
  for (;;) {
    std::string answer = rangePrompt(ctx, message, prompt);
    if (answer.empty()) {
      job.lastPoint = firstPass ? job.highestPoint : job.firstPoint;
      break;
    }
    if (pointWithin(answer, job.firstPoint, job.highestPoint, &job.lastPoint)) break;
  }
  ctx.pendingMessage.clear();
}

/// First pass of a receive job: the new PC file begins at point P.
bool setUpNewFile(ProgramContext& ctx, CoordinateJob& job) {
  int32_t p = job.figureMode ? 1 : job.firstPoint;
  if (!job.pcFile->startReceiving(job.figureMode, job.descriptionWidth, p)) {
    showNoticeScreen(ctx, {job.pcFile->error(), job.pcFileName + " was not kept."});
    return false;
  }
  // An empty range until the pass updates it: p = 5 gives first 5, last 4.
  job.memory->coordFileFirstPoint = p;
  job.memory->coordFileLastPoint = p - 1;
  // Later passes cannot go below the file's beginning. The text changes with the number because
  // the prompts quote it.
  job.lowestPoint = p;
  job.lowestText = decimalText(p);
  return true;
}

}  // namespace

RangeResult choosePointRange(ProgramContext& ctx, CoordinateJob& job) {
  bool receiving = job.direction == Direction::Receive;
  ctx.console.clearScreen();
  job.firstPoint = -1;
  ctx.pendingMessage.clear();
  if (job.figureMode) {
    job.firstPoint = job.memory->coordFileFirstPoint;
    job.descriptionWidth = 10;
    job.hp71DescWidth = 0;
  } else {
    if (job.lowestPoint > job.highestPoint) {
      // No answer could pass the first-point check: say so instead of asking.
      showNoticeScreen(ctx, {"No point can be transferred: the points that may be chosen would run",
                             "from " + removeBlanks(job.lowestText) + " to " +
                                 removeBlanks(job.highestText) + "."});
      return RangeResult::EndJob;
    }
    if (!askFirstPoint(ctx, job)) return RangeResult::Skip;
  }
  // Stands between the two points because it overwrites both values in job.memory: a figure job
  // can still ask for first point 7 but then takes 0 as its last.
  if (receiving && job.firstPass && !setUpNewFile(ctx, job)) return RangeResult::EndJob;

  job.lastPoint = -1;
  ctx.pendingMessage.clear();
  if (job.figureMode)
    job.lastPoint = job.memory->coordFileLastPoint;
  else
    askLastPoint(ctx, job);
  return RangeResult::Transfer;
}

void askTransferMore(ProgramContext& ctx, CoordinateJob& job) {
  // A "Y" left from the pass before would end the loop without asking.
  job.passAnswer.clear();
  if (job.figureMode) {
    job.passAnswer = "N";
    return;
  }
  while (job.passAnswer != "Y" && job.passAnswer != "N") {
    ctx.console.clearScreen();
    showTransferSummary(ctx);
    ctx.console.printLine("Do you wish to transfer more? (Y/N)");
    job.passAnswer = upperCase(waitKey(ctx));
  }
  supportNote(ctx, "answered " + job.passAnswer + " at \"Do you wish to transfer more? (Y/N)\"");
  takeTransferSummary(ctx);
}
