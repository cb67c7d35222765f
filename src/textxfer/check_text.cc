/*
 * Checks a text transfer by having the HP-71 send the file over the link and comparing it, line by
 * line, with the file on the PC. Both checks wait out the pace, send "3" and take lines until "?",
 * reporting each difference as it is met; lines left over on the PC side are reported after that,
 * and one result closes the report. After a send, PcTextReader supplies the PC side; after a
 * receive, WrittenLines does. Only the current line of each side is compared, so neither file is
 * collected whole.
 */
#include "textxfer/check_text.h"

#include <vector>

#include "base/screen_text.h"
#include "dialogue/check_report.h"
#include "dialogue/progress_meter.h"
#include "link/exchange.h"
#include "link/link_port.h"
#include "link/pace_wait.h"
#include "link/support_note.h"
#include "platform/console.h"
#include "platform/file.h"
#include "program/program_context.h"
#include "textxfer/pc_text_reader.h"

namespace {

/// The longest part of a line that a difference shows.
const size_t kShownChars = 24;

/// A line as a difference shows it: in double quotes, cut when long.
std::string shownLine(const std::string& line) {
  // The cut comes after the conversion, so the limit holds for what is shown: 30 converted
  // characters become the first 24 and "...".
  std::string shown = screenText(line);
  if (shown.size() > kShownChars) shown = shown.substr(0, kShownChars) + "...";
  return "\"" + shown + "\"";
}

std::string differResult(int64_t differing, const std::string& what) {
  return std::to_string(differing) + (differing == 1 ? " differs" : " differ") + what;
}

}  // namespace

void checkSentText(ProgramContext& ctx, const std::string& sourcePath,
                   const std::string& sourceName, const std::string& hp71Name) {
  cutShortTold(ctx, [&] {
    supportNote(ctx, "check: reading " + hp71Name + " back from the HP-71");
    ctx.console.printLine("");
    ctx.console.printLine("Reading " + hp71Name + " back from the HP-71 to check it.");
    CheckReport report(ctx);
    paceWait(ctx.clock);
    ctx.link.sendLine("2");
    answerRequest(ctx, hp71Name);
    if (receivePaced(ctx) == "?") {
      report.finish(hp71Name + " is not on the HP-71.");
      return;
    }
    PcTextReader reader;
    std::string openError;
    // A failure here does not end the check yet: the HP-71's lines are still taken, and the reason
    // becomes the result.
    bool readable = reader.open(sourcePath, &openError);
    ctx.link.sendLine("3");
    int64_t number = 0, differing = 0;
    std::string sent;
    // The sent file's bytes, as the lines read back reach them.
    ProgressMeter meter(ctx, "Checking " + hp71Name, "byte", readable ? reader.size() : 0, false);
    // Runs to the "?" even when the PC file is unreadable, since lines not taken here would be
    // left on the link for the next receiver.
    for (std::string line = ctx.link.receiveLine(); line != "?"; line = ctx.link.receiveLine()) {
      ++number;
      if (!readable) continue;
      std::string at = "Line " + std::to_string(number) + ": ";
      if (!reader.nextLine(&sent)) {
        ++differing;
        report.difference(at + shownLine(line) + " on the HP-71, not sent.");
      } else if (sent != line) {
        ++differing;
        report.difference(at + shownLine(line) + " on the HP-71, " + shownLine(sent) + " sent.");
      }
      meter.update(reader.position());
    }
    meter.end();
    if (!readable) {
      report.finish(sourceName + " could not be read for the check: " + openError + ".");
      return;
    }
    int64_t checked = number;
    for (; reader.nextLine(&sent); ++differing, ++checked)
      report.difference("Line " + std::to_string(checked + 1) + ": not on the HP-71.");
    // nextLine() returns false at the end and on a failed read alike, so the error must be looked
    // at before a result is drawn from the counts.
    if (!reader.error().empty()) {
      report.finish(sourceName + " could not be read to its end for the check: " + reader.error() +
                    ".");
      return;
    }
    std::string result = countOf(checked, "line") + " checked on the HP-71: ";
    result += differing == 0 ? (checked == 1 ? "as sent." : "all as sent.")
                             : differResult(differing, " from what was sent.");
    // Zero means that neither side had a line, so nothing can differ.
    if (checked == 0) result = hp71Name + " on the HP-71 is empty, as sent.";
    report.finish(result);
  });
}

namespace {

/// The lines of a text file as the receive wrote them, each ending in CR
/// LF, read in blocks: one line is held at a time.
class WrittenLines {
 public:
  bool open(const std::string& path, std::string* err) {
    return file_.open(path, FileHandle::Mode::Read, err);
  }
  /// The next line; false at the end, or on a failure (*err says why).
  bool next(std::string* line, std::string* err) {
    for (;;) {
      size_t end = held_.find("\r\n", from_);
      if (end != std::string::npos) {
        line->assign(held_, from_, end - from_);
        from_ = end + 2;
        return true;
      }
      // Drops the lines already returned and keeps the unfinished tail, which the next block
      // completes. A CR LF cut between blocks is thus found: "ab\r" and then "\ncd\r\n" give "ab"
      // and "cd".
      held_.erase(0, from_);
      from_ = 0;
      size_t got = 0;
      if (!file_.read(block_.data(), block_.size(), &got, err)) return false;
      if (got == 0) {
        // A last line without its line end.
        if (held_.empty()) return false;
        line->swap(held_);
        // The swap put the caller's previous line into held_; left there, it would come back as a
        // further line.
        held_.clear();
        return true;
      }
      held_.append(block_.data(), got);
    }
  }

 private:
  File file_;
  std::vector<char> block_ = std::vector<char>(1 << 16);
  std::string held_;
  size_t from_ = 0;
};

}  // namespace

void checkReceivedText(ProgramContext& ctx, const std::string& pcPath, const std::string& pcName,
                       int64_t firstLines) {
  cutShortTold(ctx, [&] {
    supportNote(ctx, "check: reading the file a second time");
    ctx.console.printLine("");
    ctx.console.printLine("Reading the file a second time to check it.");
    CheckReport report(ctx);
    // The first reading is the PC file just written, read back a line at a
    // time as the second reading arrives.
    WrittenLines first;
    std::string unreadable;
    bool readable = first.open(pcPath, &unreadable);
    int64_t lines = 0;
    std::string stored;
    // Once this has returned false it does not read again, so `unreadable` keeps the first reason.
    // `lines` counts the first reading only.
    auto nextStored = [&] {
      readable = readable && first.next(&stored, &unreadable);
      if (readable) ++lines;
      return readable;
    };
    paceWait(ctx.clock);
    ctx.link.sendLine("3");
    int64_t at = 0;
    int64_t differing = 0;
    ProgressMeter meter(ctx, "Checking " + ctx.status.defaultHp71TextFile, "line", firstLines,
                        false);
    for (std::string line = ctx.link.receiveLine(); line != "?"; line = ctx.link.receiveLine()) {
      std::string where = "Line " + std::to_string(at + 1) + ": ";
      if (!nextStored()) {
        ++differing;
        report.difference(where + "only in the second reading.");
      } else if (stored != line) {
        ++differing;
        report.difference(where + "the two readings differ.");
      }
      ++at;
      meter.update(at);
    }
    meter.end();
    for (; nextStored(); ++differing)
      report.difference("Line " + std::to_string(lines) + ": only in the first reading.");
    std::string result = countOf(lines, "line") + " read twice from the HP-71: ";
    result += differing == 0
                  ? "both readings alike."
                  : differResult(differing,
                                 "; " + pcName + " keeps the first reading: receive it again.");
    // A reason here means that the stored lines stopped at a failure and not at their end, so this
    // result replaces the one made from the counts.
    if (!unreadable.empty()) {
      supportNote(ctx, "check: " + pcName + " could not be read back: " + unreadable);
      result = "The check could not read " + pcName + " back: " + unreadable + ".";
    }
    report.finish(result);
  });
}
