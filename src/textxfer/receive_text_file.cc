#include "textxfer/receive_text_file.h"

#include "base/number_text.h"
#include "base/screen_text.h"
#include "dialogue/dialogue.h"
#include "dialogue/notice_screen.h"
#include "dialogue/progress_meter.h"
#include "dialogue/transfer_summary.h"
#include "link/exchange.h"
#include "link/link_port.h"
#include "pcfiles/pc_file_name.h"
#include "platform/console.h"
#include "platform/fail.h"
#include "platform/printer.h"
#include "program/program_context.h"
#include "textxfer/check_text.h"
#include "textxfer/pc_text_writer.h"

namespace {

/// Asks for the HP-71 file until the HP-71 has it, or the default is taken.
/// False when the operator gave no name and there is no default.
bool chooseHp71File(ProgramContext& ctx) {
  std::string& current = ctx.status.defaultHp71TextFile;
  ctx.pendingMessage.clear();
  for (;;) {
    ctx.console.clearScreen();
    showPendingMessage(ctx);
    std::string answer = promptLine(ctx, promptWithDefault("Enter HP-71 text file", current));
    if (answer.empty()) return current != "?";
    std::string name = removeBlanks(upperCase(answer));
    current = name;
    ctx.link.sendLine("2");
    answerRequest(ctx, name);
    if (ctx.link.receiveLine() != "?") return true;
    ctx.pendingMessage = name + " does not exist.";
    current = "?";
  }
}

bool askPrint(ProgramContext& ctx) {
  Answer a = askYesNoRedrawn(ctx, {"Do you wish to print this file? (Y/N)"}, false);
  ctx.console.clearScreen();
  return a == Answer::Yes;
}

}  // namespace

std::string displayCopy(const std::string& line) { return line.substr(0, line.find('\x1b')); }

void receiveTextFile(ProgramContext& ctx) {
  if (!chooseHp71File(ctx)) return;

  PcTextWriter file(ctx.clock);
  PcFileAnswer destination =
      askPcFileName(ctx, "Enter destination file name > ", PcFileRole::TextDestination,
                    [&file](const PcFileAnswer& a, std::string* refusal) {
                      std::string reason;
                      if (file.create(a.path, &reason)) return true;
                      return fail(refusal, a.name + " cannot be created: " + reason);
                    });
  if (destination.abandoned) return;
  ctx.createdFile = destination.name;
  bool printing = askPrint(ctx);
  if (printing) ctx.printer.setTitle(destination.name);

  ctx.link.sendLine("3");
  int64_t lines = 0;
  // The HP-71 does not say how long the file is: the line counts what came.
  ProgressMeter meter(ctx, "Receiving " + ctx.status.defaultHp71TextFile, "line", 0, false);
  for (;;) {
    // Every line received is in the file before the program waits for more.
    if (!ctx.link.lineReady()) {
      ctx.console.flush();  // writing to the disk may take a while
      file.flush();
    }
    std::string line = ctx.link.receiveLine();
    if (line == "?") break;
    file.writeLine(line);
    ++lines;
    std::string shown = displayCopy(line);
    ctx.console.printLine(screenText(shown));
    if (printing) ctx.printer.printLine(shown);
    meter.update(lines);
  }
  meter.end();
  // The last lines stand on the screen during the sync at close and while
  // the printer works.
  ctx.console.flush();
  file.close();
  std::string writeError = file.error();
  ctx.createdFile.clear();
  if (printing) ctx.printer.formFeed();

  if (writeError.empty()) {
    setTransferSummary(ctx, linesSummary(lines, SummaryWay::Stored, destination.name));
    if (ctx.verify) checkReceivedText(ctx, destination.path, destination.name, lines);
  } else
    showNoticeScreen(ctx,
                     {destination.name + " could not be written to its end: " + writeError + ".",
                      "It holds the lines received before the failure."});
  if (printing) showPrinterNotice(ctx);
}
