/*
 * Words the result of a transfer pass and keeps it for the next screen. A pass counts its points
 * in a PointTally, the summary functions turn the count into a sentence, and setTransferSummary()
 * stores that with its notes in ctx.transferSummary, one line each. Showing leaves the text in
 * place, so a redrawn screen can show it again until takeTransferSummary() empties it.
 */
#include "dialogue/transfer_summary.h"

#include "link/support_note.h"
#include "platform/console.h"
#include "program/program_context.h"

void PointTally::add(int32_t number) {
  // The first number sets both ends whatever the fields held; otherwise a tally of 7 alone would
  // keep 0 as its lowest.
  if (count == 0 || number < lowest) lowest = number;
  if (count == 0 || number > highest) highest = number;
  ++count;
}

namespace {

std::string wayText(SummaryWay way, const std::string& pcFileName) {
  return way == SummaryWay::Stored ? "stored in " + pcFileName + "."
                                   : "sent from " + pcFileName + " to the HP-71.";
}

}  // namespace

std::string pointsSummary(const PointTally& tally, SummaryWay way, bool figures,
                          const std::string& pcFileName) {
  const std::string what = figures ? "figure point" : "point";
  if (tally.count == 0) return "No " + what + "s " + wayText(way, pcFileName);
  if (tally.count == 1)
    return "1 " + what + ", " + std::to_string(tally.lowest) + ", " + wayText(way, pcFileName);
  return std::to_string(tally.count) + " " + what + "s, " + std::to_string(tally.lowest) + " to " +
         std::to_string(tally.highest) + ", " + wayText(way, pcFileName);
}

std::string linesSummary(int64_t lines, SummaryWay way, const std::string& pcFileName) {
  if (lines == 0) return "No lines " + wayText(way, pcFileName);
  if (lines == 1) return "1 line " + wayText(way, pcFileName);
  return std::to_string(lines) + " lines " + wayText(way, pcFileName);
}

void setTransferSummary(ProgramContext& ctx, const std::string& line,
                        const std::vector<std::string>& notes) {
  // Replaces what an earlier transfer or its check left there, so a check's lines must be added
  // after this call.
  ctx.transferSummary = line;
  supportNote(ctx, "summary: " + line);
  for (const std::string& note : notes) {
    ctx.transferSummary += "\n" + note;
    supportNote(ctx, "summary: " + note);
  }
}

void showTransferSummary(ProgramContext& ctx) {
  if (ctx.transferSummary.empty()) return;
  // A check of the transfer adds its lines below the summary's own.
  const std::string& text = ctx.transferSummary;
  for (size_t start = 0;;) {
    size_t end = text.find('\n', start);
    // Without a further line break the length stays npos, which takes the rest of the text.
    ctx.console.printLine(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  ctx.console.printLine("");
}

void takeTransferSummary(ProgramContext& ctx) { ctx.transferSummary.clear(); }
