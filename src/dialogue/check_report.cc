/*
 * Gathers what a check of a transfer found and joins it to the transfer's summary. Each difference
 * is counted and traced at once, but kept for the screen only while there is room; finish() then
 * appends the kept lines and the result to ctx.transferSummary as one text. cutShortTold() wraps a
 * running check and passes ProgramExit on with a fuller reason.
 */
#include "dialogue/check_report.h"

#include "link/support_note.h"
#include "program/program_context.h"
#include "program/program_exit.h"

void CheckReport::difference(const std::string& line) {
  ++differences_;
  supportNote(ctx_, "check: " + line);
  if (shown_.size() < kShownDifferences) shown_.push_back(line);
}

void CheckReport::finish(const std::string& result) {
  std::string lines;
  for (const std::string& line : shown_) lines += "\n" + line;
  lines += "\n" + result;
  supportNote(ctx_, "check: " + result);
  // With 16 differences 14 lines are kept, so hidden is 2 and the line reads "2 more differences
  // are not shown."
  int64_t hidden = differences_ - static_cast<int64_t>(shown_.size());
  if (hidden > 0) {
    std::string more =
        countOf(hidden, "more difference") + (hidden == 1 ? " is" : " are") + " not shown.";
    lines += "\n" + more;
    supportNote(ctx_, "check: " + more);
  }
  // Below the transfer's own summary, when it has one.
  ctx_.transferSummary += ctx_.transferSummary.empty() ? lines.substr(1) : lines;
}

std::string countOf(int64_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

void cutShortTold(ProgramContext& ctx, const std::function<void()>& check) {
  try {
    check();
  } catch (ProgramExit& exit) {
    const std::string cut = "the check against the HP-71 was cut short";
    supportNote(ctx, "check: cut short");
    exit.reason = exit.reason.empty() ? cut : exit.reason + "; " + cut;
    throw;
  }
}
