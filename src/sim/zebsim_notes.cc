/*
 * Works out from line counts alone which faults have fired, without seeing the bytes sent, so its
 * conditions must follow the order of the checks in ZebOutput::sendLine(). look() hands the counts
 * of the last look and of this one to faultsFired() and writes what comes back into the trace.
 */
#include "sim/zebsim_notes.h"

#include <algorithm>

#include "platform/wire_trace.h"
#include "sim/hp71_simulator.h"

namespace {

/// Whether reply line `n` still goes out, whole or changed by a fault: the
/// HP-71 falls silent after line silentAfter and after a cut line.
bool lineGoesOut(const SimFaults& f, int n) {
  if (f.silentAfter >= 0 && n > f.silentAfter) return false;
  // The cut line itself still goes out, though only half of it.
  return f.cutLine == 0 || n <= f.cutLine;
}

}  // namespace

std::vector<std::string> faultsFired(const SimFaults& f, int before, int after) {
  struct Fired {
    int line;
    std::string text;
  };
  std::vector<Fired> fired;
  // Leaving out before and taking in after keeps a line from being noted twice: looks at 4, 5 and
  // 9 lines give the ranges 5 to 5 and 6 to 9.
  auto in = [before, after](int n) { return n > before && n <= after; };
  std::string n;
  if (f.silentAfter >= 0 && in(f.silentAfter + 1) &&
      (f.cutLine == 0 || f.cutLine > f.silentAfter)) {
    n = std::to_string(f.silentAfter + 1);
    fired.push_back({f.silentAfter + 1, "fault: silent from reply line " + n + " on"});
  }
  if (f.cutLine > 0 && in(f.cutLine) && lineGoesOut(f, f.cutLine)) {
    n = std::to_string(f.cutLine);
    fired.push_back({f.cutLine, "fault: reply line " + n + " cut halfway, silent from then on"});
  }
  if (f.garbageLine > 0 && in(f.garbageLine) && lineGoesOut(f, f.garbageLine) &&
      f.garbageLine != f.cutLine) {
    n = std::to_string(f.garbageLine);
    fired.push_back({f.garbageLine, "fault: garbage bytes sent instead of reply line " + n});
  }
  if (f.noLineEnd > 0 && in(f.noLineEnd) && lineGoesOut(f, f.noLineEnd) &&
      f.noLineEnd != f.cutLine && f.noLineEnd != f.garbageLine) {
    n = std::to_string(f.noLineEnd);
    fired.push_back({f.noLineEnd, "fault: reply line " + n + " sent without its CR LF"});
  }
  // The checks above run by kind of fault, so their notes need sorting by line.
  std::stable_sort(fired.begin(), fired.end(),
                   [](const Fired& a, const Fired& b) { return a.line < b.line; });
  std::vector<std::string> out;
  for (const Fired& each : fired) out.push_back(each.text);
  return out;
}

void ZebsimNotes::look() {
  bool running = hp71_.zebRunning();
  if (running && !running_) trace_.note("ZEB started on \"1\"");
  int lines = hp71_.linesSent();
  if (lines != lines_)
    for (const std::string& text : faultsFired(faults_, lines_, lines)) trace_.note(text);
  if (!running && running_) trace_.note("ZEB ended on \"7\"");
  running_ = running;
  lines_ = lines;
}
