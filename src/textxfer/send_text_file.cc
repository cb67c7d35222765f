#include "textxfer/send_text_file.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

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
#include "program/program_context.h"
#include "textxfer/check_text.h"
#include "textxfer/pc_text_reader.h"

namespace {

/// Asks for the HP-71 name until the HP-71 may write it. False when the
/// operator cancelled (command "8" is then over).
bool chooseHp71File(ProgramContext& ctx) {
  LinkPort& link = ctx.link;
  ctx.pendingMessage.clear();
  for (;;) {
    ctx.console.clearScreen();
    showPendingMessage(ctx);
    link.receiveLine();  // what followed "8", "-" or an error text
    std::string name = upperCase(removeBlanks(promptLine(ctx, "Enter HP-71 text file name > ")));
    ctx.status.defaultHp71TextFile = name;
    if (name.empty()) {
      ctx.status.defaultHp71TextFile = "?";
      link.sendLineExtraCr("?");
      return false;
    }
    link.sendLineExtraCr(name);
    std::string reply = receivePaced(ctx);
    if (reply == "+") return true;
    if (reply != "-") {
      ctx.pendingMessage = screenText(reply);  // the HP-71's own message
      continue;
    }
    Answer overwrite = askYesNoRedrawn(
        ctx, {name + " already exists in the HP-71.", "", "Do you wish to overwrite it?"}, true);
    if (overwrite == Answer::Yes) {
      link.sendLineExtraCr("+");
      receivePaced(ctx);
      return true;
    }
    link.sendLineExtraCr("-");
  }
}

/// The size on the wire: a blank and the digits of the byte count, which is
/// a 32-bit value on the HP-71 side.
std::string sizeText(int64_t size) {
  if (size > std::numeric_limits<int32_t>::max()) size = std::numeric_limits<int32_t>::max();
  return decimalText(size);
}

/// What the operator is told beside the summary about the file as it was
/// read: line ends of several kinds, a file that changed meanwhile.
std::vector<std::string> readingNotes(const PcTextReader& reader, const std::string& name) {
  std::vector<std::string> notes;
  int kinds = reader.lineEnds();
  if (kinds != 0 && (kinds & (kinds - 1)) != 0) {
    std::string list;
    for (auto [bit, text] :
         {std::pair{PcTextReader::kCrLf, "CR LF"}, std::pair{PcTextReader::kLf, "LF"},
          std::pair{PcTextReader::kCr, "CR"}})
      if (kinds & bit) list += (list.empty() ? "" : ", ") + std::string(text);
    notes.push_back(name + " has line ends of several kinds (" + list +
                    "): each one ended a line.");
  }
  if (reader.changedWhileRead()) {
    if (reader.sizeAtEnd() > reader.size())
      notes.push_back(name + " grew while it was sent: only its first " +
                      std::to_string(reader.size()) +
                      " bytes, the size told to the HP-71, went out.");
    else
      notes.push_back(name + " changed while it was sent: the HP-71 file may differ from it.");
  }
  return notes;
}

}  // namespace

void sendTextFile(ProgramContext& ctx) {
  ctx.pendingMessage.clear();
  PcFileAnswer source = askPcFileName(ctx, "Enter PC text file name > ", PcFileRole::Source);
  if (source.abandoned) return;
  LinkPort& link = ctx.link;
  link.sendLineExtraCr("8");
  if (!chooseHp71File(ctx)) return;

  PcTextReader reader;
  std::string openError;
  if (!reader.open(source.path, &openError)) {
    // The file went away since it was chosen. The HP-71 still waits for a
    // size: an empty file ends its command in the usual way.
    link.sendLineExtraCr(sizeText(0));
    std::string reply = receivePaced(ctx);
    if (reply != "-") link.sendLineExtraCr("?");
    showNoticeScreen(
        ctx, {source.name + " cannot be opened: " + openError + ".",
              "Nothing was sent; the HP-71 file " + ctx.status.defaultHp71TextFile + " is empty."});
    return;
  }

  link.sendLineExtraCr(sizeText(reader.size()));
  std::string reply = receivePaced(ctx);
  if (reply == "-") {
    reader.close();
    showNoticeScreen(ctx, {"HP-71 does not have enough available memory."});
    return;
  }

  ctx.console.clearScreen();
  std::string line;
  int64_t lines = 0;
  ProgressMeter meter(ctx, "Sending " + source.name, "byte", reader.size(), false);
  while (reader.nextLine(&line)) {
    link.sendRaw(line);
    ctx.console.printLine(line);
    receivePaced(ctx);
    ++lines;
    meter.update(reader.position());
  }
  meter.end();
  link.sendLineExtraCr("?");
  std::string readError = reader.error();
  std::vector<std::string> notes = readingNotes(reader, source.name);
  reader.close();
  if (readError.empty()) {
    setTransferSummary(ctx, linesSummary(lines, SummaryWay::Sent, source.name), notes);
    if (ctx.verify) checkSentText(ctx, source.path, source.name, ctx.status.defaultHp71TextFile);
  } else
    showNoticeScreen(ctx, {source.name + " could not be read to its end: " + readError + ".",
                           "The HP-71 file holds the lines sent before the failure."});
}
