#include "coordxfer/check_points.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "base/number_text.h"
#include "coordxfer/coordinate_job.h"
#include "coordxfer/job_file.h"
#include "coordxfer/point_check.h"
#include "coordxfer/point_lines.h"
#include "coordxfer/send_points.h"
#include "dialogue/check_report.h"
#include "dialogue/progress_meter.h"
#include "link/exchange.h"
#include "link/link_port.h"
#include "link/support_note.h"
#include "platform/console.h"
#include "program/program_context.h"

namespace {

/// The most point numbers the advice to receive again names.
const size_t kNamedAgain = 10;

/// Asks the HP-71 for first..last, as a receive pass does.
void requestPoints(ProgramContext& ctx, const CoordinateJob& job, int32_t firstPoint,
                   int32_t lastPoint) {
  ctx.link.sendLine(job.figureMode ? "9" : "6");
  answerRequest(ctx, decimalText(firstPoint));
  answerRequest(ctx, decimalText(lastPoint));
}

/// The most sent points a check holds at a time, for a file that does
/// not list its points in increasing order.
const size_t kWindow = 1000;

/// The points a send pass sent, read from the PC file once more as the
/// pass read them, in the order of the HP-71's reading: the next one by
/// number while the file lists them in increasing order; else, for a file
/// that does not, from the kWindow lowest numbers not yet looked at, found
/// in another run over the file whenever those are used up.
class SentPoints {
 public:
  SentPoints(CoordinateJob& job, int32_t firstPoint, int32_t lastPoint)
      : job_(job), first_(firstPoint), last_(lastPoint) {
    width_ = job.hp71DescWidth > 0 ? static_cast<size_t>(job.hp71DescWidth) : 0;
    // A first run over the file finds out whether it lists its points in
    // increasing order, which a fixed-record file always does.
    int32_t previous = 0;
    bool any = false;
    begin();
    PointTexts point;
    while (inOrder_ && next(&point)) {
      int32_t n = int32Value(point.number);
      if (any && n <= previous) inOrder_ = false;
      previous = n;
      any = true;
      ++count_;
    }
    if (inOrder_) {
      begin();
      haveNext_ = next(&next_);
    } else {
      count_ = distinctNumbers(firstPoint);
    }
  }

  /// How many points the check looks for: each number sent counted once.
  int64_t count() const { return count_; }

  /// Every sent point numbered below `number` that is still to come, in
  /// order; then the one numbered `number`, if any, in *found.
  template <typename Missing>
  bool find(int32_t number, PointTexts* found, Missing missing) {
    if (!inOrder_) {
      while (fillWindow() && window_.begin()->first < number) {
        missing(window_.begin()->first, window_.begin()->second);
        take(window_.begin());
      }
      if (window_.empty() || window_.begin()->first != number) return false;
      *found = window_.begin()->second;
      take(window_.begin());
      return true;
    }
    while (haveNext_ && int32Value(next_.number) < number) {
      missing(int32Value(next_.number), next_);
      haveNext_ = next(&next_);
    }
    if (!haveNext_ || int32Value(next_.number) != number) return false;
    *found = next_;
    haveNext_ = next(&next_);
    return true;
  }

  /// Every sent point not yet found.
  template <typename Missing>
  void rest(Missing missing) {
    for (; haveNext_; haveNext_ = next(&next_)) missing(int32Value(next_.number), next_);
    while (!inOrder_ && fillWindow()) {
      missing(window_.begin()->first, window_.begin()->second);
      take(window_.begin());
    }
  }

 private:
  void begin() { readable_ = job_.pcFile->beginSending(first_, last_, job_.figureMode); }
  bool next(PointTexts* point) {
    bool more = readable_ && job_.pcFile->nextPoint(point);
    job_.pcFile->takePassedOver();  // told in the pass already
    if (more) preparePointForLink(point, width_);
    return more;
  }

  /// The lowest number still held is looked at: every number up to it is.
  void take(std::map<int32_t, PointTexts>::iterator at) {
    lookedAt_ = at->first;
    anyLookedAt_ = true;
    window_.erase(at);
  }

  /// Makes sure the window holds the lowest sent numbers not looked at
  /// yet, when any are left; false when none is.
  bool fillWindow() {
    if (!window_.empty()) return true;
    if (exhausted_) return false;
    begin();
    PointTexts point;
    while (next(&point)) {
      int32_t n = int32Value(point.number);
      if (anyLookedAt_ && n <= lookedAt_) continue;
      auto highest = window_.empty() ? window_.end() : std::prev(window_.end());
      if (window_.size() == kWindow && n > highest->first) continue;
      // The last one sent of a number is what the HP-71 keeps.
      window_[n] = point;
      if (window_.size() > kWindow) window_.erase(std::prev(window_.end()));
    }
    exhausted_ = window_.empty();
    return !exhausted_;
  }

  /// How many numbers the pass sends, each counted once, from `lowest` on:
  /// a run over the file for each span of kSpan numbers that holds any.
  int64_t distinctNumbers(int32_t lowest) {
    const int64_t kSpan = 1 << 20;
    std::vector<bool> seen(static_cast<size_t>(kSpan));
    int64_t count = 0;
    for (int64_t from = lowest; from <= INT32_MAX;) {
      std::fill(seen.begin(), seen.end(), false);
      int64_t nextFrom = INT64_MAX;
      begin();
      PointTexts point;
      while (next(&point)) {
        int64_t n = int32Value(point.number);
        if (n < from) continue;
        if (n >= from + kSpan) {
          nextFrom = std::min(nextFrom, n);
          continue;
        }
        std::vector<bool>::reference bit = seen[static_cast<size_t>(n - from)];
        if (!bit) ++count;
        bit = true;
      }
      from = nextFrom;
    }
    return count;
  }

  CoordinateJob& job_;
  int32_t first_, last_;
  size_t width_ = 0;
  bool readable_ = false;
  bool inOrder_ = true;
  int64_t count_ = 0;
  std::map<int32_t, PointTexts> window_;
  int32_t lookedAt_ = 0;  ///< the highest number looked at in the window
  bool anyLookedAt_ = false;
  bool exhausted_ = false;
  PointTexts next_;
  bool haveNext_ = false;
};

std::string pointNoun(const CoordinateJob& job) {
  return job.figureMode ? "figure point" : "point";
}

/// "receive point 7 again", "receive points 3, 7 and 9 again", naming at
/// most kNamedAgain of them.
std::string receiveAgain(const std::set<int32_t>& numbers) {
  std::string named;
  size_t i = 0;
  for (int32_t n : numbers) {
    if (i == kNamedAgain) break;
    if (i > 0) named += i + 1 == numbers.size() ? " and " : ", ";
    named += std::to_string(n);
    ++i;
  }
  if (numbers.size() > kNamedAgain)
    named += " and " + std::to_string(numbers.size() - kNamedAgain) + " more";
  return (numbers.size() == 1 ? "receive point " : "receive points ") + named + " again.";
}

}  // namespace

void checkSentPoints(ProgramContext& ctx, CoordinateJob& job, int32_t firstPoint,
                     int32_t lastPoint) {
  cutShortTold(ctx, [&] {
    supportNote(ctx, "check: reading " + std::to_string(firstPoint) + " to " +
                         std::to_string(lastPoint) + " back from the HP-71");
    ctx.console.printLine("");
    ctx.console.printLine("Reading the points back from the HP-71 to check them.");
    bool withDescription = job.hp71DescWidth != 0;
    int32_t offset = job.figureMode ? ctx.status.hp71Count : 0;
    SentPoints sent(job, firstPoint, lastPoint);
    CheckReport report(ctx);
    int64_t checked = 0;
    std::set<int32_t> differing;
    ProgressMeter meter(ctx, "Checking " + ctx.status.defaultHp71CoordFile, pointNoun(job),
                        sent.count(), false);
    auto missing = [&](int32_t number, const PointTexts&) {
      ++checked;
      meter.update(checked);
      differing.insert(number);
      report.difference("Point " + std::to_string(number) + ": not on the HP-71.");
    };
    requestPoints(ctx, job, firstPoint, lastPoint);
    StreamPoints lines(withDescription);
    for (std::string line = ctx.link.receiveLine(); line != "?"; line = ctx.link.receiveLine()) {
      if (!lines.add(line)) continue;
      int32_t number = streamNumber(lines.point().number, offset);
      PointTexts point;
      if (!sent.find(number, &point, missing)) continue;  // not sent in this pass
      ++checked;
      meter.update(checked);
      std::vector<FieldDifference> differences =
          comparePoint(point, lines.point(), withDescription);
      if (!differences.empty()) differing.insert(number);
      for (const FieldDifference& d : differences) report.difference(differenceLine(number, d));
    }
    sent.rest(missing);
    meter.end();
    std::string noun = pointNoun(job);
    std::string result = countOf(checked, noun) + " checked on the HP-71: ";
    if (differing.empty())
      result += checked == 1 ? "as sent." : "all as sent.";
    else
      result += std::to_string(differing.size()) +
                (differing.size() == 1 ? " differs" : " differ") + " from what was sent.";
    if (checked == 0) result = "No " + noun + "s to check on the HP-71.";
    report.finish(result);
  });
}

void checkReceivedPoints(ProgramContext& ctx, CoordinateJob& job, int32_t firstPoint,
                         int32_t lastPoint) {
  cutShortTold(ctx, [&] {
    supportNote(ctx, "check: reading " + std::to_string(firstPoint) + " to " +
                         std::to_string(lastPoint) + " a second time");
    ctx.console.printLine("");
    ctx.console.printLine("Reading the points a second time to check them.");
    JobFile& file = *job.pcFile;
    CheckReport report(ctx);
    std::set<int32_t> differing;
    // The first reading is what the pass stored: the PC file, read back a
    // point at a time as the second reading arrives.
    std::string unreadable;
    bool readable = file.beginPassCheck(&unreadable);
    int64_t stored = 0;
    auto nextStored = [&](int32_t* number) {
      if (!readable) return false;
      readable = file.nextPassPoint(number, &unreadable);
      if (readable) ++stored;
      return readable;
    };
    int64_t at = 0;
    ProgressMeter meter(ctx, "Checking " + ctx.status.defaultHp71CoordFile, pointNoun(job),
                        file.passPointCount(), false);
    auto compare = [&](const ReceivedPoint& point) {
      int32_t number = point.values.number;
      meter.update(++at);
      int32_t first = 0;
      if (!nextStored(&first)) {
        differing.insert(number);
        report.difference("Point " + std::to_string(number) + ": only in the second reading.");
        return;
      }
      if (first == number && file.holdsAs(point)) return;
      differing.insert(first);
      differing.insert(number);
      report.difference(first == number
                            ? "Point " + std::to_string(number) + ": the two readings differ."
                            : "Point " + std::to_string(first) +
                                  " of the first reading came as point " + std::to_string(number) +
                                  " in the second.");
    };
    requestPoints(ctx, job, firstPoint, lastPoint);
    // Read as the pass read it; a point the file gave no place the first
    // time is passed over again.
    PointLines lines(job.figureMode, ctx.status.hp71Count, job.hp71DescWidth != 0);
    for (std::string line = ctx.link.receiveLine(); line != "?"; line = ctx.link.receiveLine())
      if (lines.add(line) == PointLines::Complete && file.hasPlaceFor(lines.point().values.number))
        compare(lines.point());
    meter.end();
    for (int32_t first = 0; nextStored(&first);) {
      differing.insert(first);
      report.difference("Point " + std::to_string(first) + ": only in the first reading.");
    }
    std::string noun = pointNoun(job);
    std::string result = countOf(stored, noun) + " read twice from the HP-71: ";
    if (differing.empty())
      result += "both readings alike.";
    else
      result += std::to_string(differing.size()) +
                (differing.size() == 1 ? " differs" : " differ") + "; " + job.pcFileName +
                " keeps the first reading: " + receiveAgain(differing);
    if (stored == 0 && differing.empty())
      result = "No " + noun + "s in either reading from the HP-71.";
    if (!unreadable.empty()) {
      supportNote(ctx, "check: " + job.pcFileName + " could not be read back: " + unreadable);
      result = "The check could not read " + job.pcFileName + " back: " + unreadable + ".";
    }
    report.finish(result);
  });
}
