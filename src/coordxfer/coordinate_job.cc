#include "coordxfer/coordinate_job.h"

#include <algorithm>

#include "base/number_text.h"
#include "coordxfer/check_points.h"
#include "coordxfer/coord_file_memory.h"
#include "coordxfer/job_file.h"
#include "coordxfer/point_check.h"
#include "coordxfer/point_range.h"
#include "coordxfer/receive_points.h"
#include "coordxfer/send_points.h"
#include "coordxfer/transfer_listing.h"
#include "dialogue/dialogue.h"
#include "dialogue/notice_screen.h"
#include "link/exchange.h"
#include "link/link_port.h"
#include "pcfiles/pc_file_name.h"
#include "platform/console.h"
#include "platform/fail.h"
#include "program/program_context.h"

std::string jobHeading(Direction direction) {
  return direction == Direction::Send ? "SENDING COORDINATES FROM PC TO HP-71"
                                      : "SENDING COORDINATES FROM HP-71 TO PC";
}

namespace {

/// The descriptor question of a send job whose HP-71 file has no
/// descriptor file; false when the operator does not go on.
bool continueWithoutDescriptors(ProgramContext& ctx, const std::string& name) {
  ctx.console.beep();
  ctx.console.clearScreen();
  tellLine(ctx, "Descriptor file " + name + "D does not exist.");
  tellLine(ctx, "No descriptors will be transferred.");
  ctx.console.printLine("");
  ctx.console.printLine("Do you wish to continue? (Y/N)");
  return waitYesNo(ctx, "Do you wish to continue? (Y/N)") == Answer::Yes;
}

bool askListing(ProgramContext& ctx) {
  return askYesNoRedrawn(ctx, {"Do you wish to print a listing of the transferred points? (Y/N)"},
                         false) == Answer::Yes;
}

/// The screen of a source file without a point to send.
void showEmptyFile(ProgramContext& ctx, const std::string& name) {
  ctx.console.clearScreen();
  ctx.console.beep();
  tellLine(ctx, name + " is empty.");
  ctx.console.printLine("Touch any key to continue");
  waitAnyKey(ctx);
}

/// The job values of a send job; false when the job ends here (the operator
/// has been told why).
bool setUpSending(ProgramContext& ctx, CoordinateJob& job) {
  JobFile& file = *job.pcFile;
  // The message goes up before readRange, the call that finds the file's first and last point.
  if (file.scansWholeFile()) {
    ctx.console.clearScreen();
    ctx.console.printLine("Scanning " + job.pcFileName);
  }
  JobFileRange range;
  if (!file.readRange(&range)) {
    showNoticeScreen(ctx, {file.error() + "."});
    return false;
  }
  if (range.empty) {
    showEmptyFile(ctx, job.pcFileName);
    return false;
  }
  if (!range.notice.empty()) showNoticeScreen(ctx, {range.notice});
  // The memory changes only once a range with points was read, so an unreadable or empty file
  // leaves the values of the job before.
  job.memory->coordFileFirstPoint = range.first;
  job.memory->coordFileLastPoint = range.last;
  job.descriptionWidth = range.width;
  job.lowestPoint = range.first;
  // A point has to exist in the file and lie within the HP-71's count. A file from 500 to 600 and
  // a count of 300 give 500 to 300, a range without points, and set-up still returns true.
  job.highestPoint = std::min(range.last, ctx.status.hp71Count);
  return true;
}

/// A receive job that ends before its first pass has begun (at the listing
/// question, at a range prompt, by the operator or by the abort sequence)
/// leaves no file behind: it would hold no point, and the old file of that
/// name was deleted at the name prompt. A message that ends the program
/// meanwhile says so.
class UnstartedReceive {
 public:
  UnstartedReceive(ProgramContext& ctx, CoordinateJob& job) : ctx_(ctx), job_(job) {}
  UnstartedReceive(const UnstartedReceive&) = delete;
  UnstartedReceive& operator=(const UnstartedReceive&) = delete;
  ~UnstartedReceive() {
    if (job_.direction != Direction::Receive || job_.passBegun) return;
    job_.pcFile->discard();
    // Still set only while the abort sequence unwinds.
    if (!ctx_.createdFile.empty()) {
      ctx_.createdFile.clear();
      ctx_.removedFile = job_.pcFileName;
    }
  }

 private:
  ProgramContext& ctx_;
  CoordinateJob& job_;
};

void setUpReceiving(ProgramContext& ctx, CoordinateJob& job) {
  // The explicit int gives std::clamp one type for all three arguments. A width of 0 becomes 10,
  // 16 stays 16 and 60 becomes 40.
  job.descriptionWidth = std::clamp<int>(ctx.status.hp71DescWidth, 10, 40);
  job.listing = askListing(ctx);
  job.lowestPoint = 1;
  job.highestPoint = ctx.status.hp71Count;
}

}  // namespace

bool chooseHp71CoordFile(ProgramContext& ctx, CoordinateJob& job) {
  Hp71Status& status = ctx.status;
  bool sending = job.direction == Direction::Send;
  // A message left from an earlier screen would otherwise appear above the first question.
  ctx.pendingMessage.clear();
  for (;;) {
    ctx.console.clearScreen();
    ctx.console.printLine(jobHeading(job.direction));
    ctx.console.printLine("");
    showPendingMessage(ctx);
    std::string question =
        std::string("Enter HP-71 ") + (sending ? "destination" : "source") + " coordinate file";
    std::string answer = promptLine(ctx, promptWithDefault(question, status.defaultHp71CoordFile));
    // An empty answer accepts the default and sends nothing; the count and width already in status
    // then stand for that file.
    if (!answer.empty()) {
      status.defaultHp71CoordFile = upperCase(answer);
      ctx.link.sendLine("4");
      answerRequest(ctx, status.defaultHp71CoordFile);
      // The reply lines are read strictly in order: one that is dropped, the point count, the
      // description width and the text file name. Leaving out a read would shift each later value.
      ctx.link.receiveLine();
      status.hp71Count = int32Value(ctx.link.receiveLine());
      status.hp71DescWidth = int16Value(ctx.link.receiveLine());
      status.defaultHp71TextFile = ctx.link.receiveLine();
    } else if (status.defaultHp71CoordFile == "?") {
      return false;
    }
    std::string name = status.defaultHp71CoordFile;
    // A count that is no number also reads as 0 and so means a missing file. Setting the default
    // to "?" makes an empty answer to the next question leave the job instead of accepting the
    // same name again.
    if (status.hp71Count == 0) {
      ctx.pendingMessage = name + " does not exist.";
      status.defaultHp71CoordFile = "?";
      continue;
    }
    if (sending && status.hp71DescWidth == 0 && !continueWithoutDescriptors(ctx, name))
      return false;
    return true;
  }
}

bool choosePcCoordFile(ProgramContext& ctx, CoordinateJob& job) {
  JobFile& file = *job.pcFile;
  bool sending = job.direction == Direction::Send;
  ctx.pendingMessage.clear();
  // The callback opens or creates the file while the name is being judged, so a refused name can
  // be reported by its reason and an accepted one has its file ready.
  PcFileAnswer answer =
      askPcFileName(ctx, sending ? file.sourcePrompt() : file.destinationPrompt(),
                    sending ? PcFileRole::Source : PcFileRole::CoordinateDestination,
                    [&file, &job, sending](const PcFileAnswer& a, std::string* refusal) {
                      return sending ? file.openForSending(a, job.figureMode, refusal)
                                     : file.createForReceiving(a, refusal);
                    },
                    {jobHeading(job.direction), ""});
  if (answer.abandoned) return false;
  job.pcFileName = answer.name;
  return true;
}

void runCoordinateJob(ProgramContext& ctx, CoordFileMemory& memory, Direction direction,
                      bool figureMode, JobFile& file) {
  TransferListing listing(ctx.printer, ctx.clock, file.noElevation());
  CoordinateJob job;
  job.direction = direction;
  job.figureMode = figureMode;
  job.pcFile = &file;
  job.memory = &memory;
  job.listingPrinter = &listing;

  if (!chooseHp71CoordFile(ctx, job)) return;
  if (!choosePcCoordFile(ctx, job)) return;
  if (direction == Direction::Receive) ctx.createdFile = job.pcFileName;
  UnstartedReceive unstarted(ctx, job);
  job.hp71DescWidth = ctx.status.hp71DescWidth;
  if (direction == Direction::Send) {
    if (!setUpSending(ctx, job)) {
      file.close();
      return;
    }
  } else {
    setUpReceiving(ctx, job);
  }
  job.lowestText = decimalText(job.lowestPoint);
  job.highestText = decimalText(job.highestPoint);
  job.firstPass = true;
  job.passAnswer = "Y";

  while (!job.passAnswer.empty() && job.passAnswer[0] == 'Y') {
    RangeResult range = choosePointRange(ctx, job);
    if (range == RangeResult::EndJob) break;
    if (range == RangeResult::Transfer) {
      job.passBegun = true;
      ctx.console.clearScreen();
      bool done = direction == Direction::Send
                      ? sendPoints(ctx, job, job.firstPoint, job.lastPoint)
                      : receivePoints(ctx, job, job.firstPoint, job.lastPoint);
      job.firstPass = false;
      if (!done) break;
      if (ctx.verify && direction == Direction::Send)
        checkSentPoints(ctx, job, job.firstPoint, job.lastPoint);
      if (ctx.verify && direction == Direction::Receive)
        checkReceivedPoints(ctx, job, job.firstPoint, job.lastPoint);
    }
    askTransferMore(ctx, job);
  }

  // The first receive pass printed the header; a job that never got that far
  // has no listing to close.
  bool printed = job.listing && !job.firstPass;
  ctx.console.flush();  // the print command and the sync at close may take a while
  if (printed) listing.printEnd();
  if (!file.close())
    showNoticeScreen(
        ctx, {file.error() + ".", job.pcFileName + " may not hold everything that was received."});
  ctx.createdFile.clear();
  if (printed) showPrinterNotice(ctx);
}
