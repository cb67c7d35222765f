#ifndef DIALOGUE_PROGRESS_METER_H_
#define DIALOGUE_PROGRESS_METER_H_

#include <cstdint>
#include <string>

#include "base/progress_text.h"
#include "platform/clock.h"
#include "program/program_context.h"

/// The progress line is redrawn at most this often, whatever the stream's
/// speed: four times a second reads as steady and costs the terminal nothing.
constexpr double kProgressRedrawSeconds = 0.25;

/// The progress line of one transfer pass, on the console's bottom row and
/// in the window's title, from construction to end() (or destruction, also
/// while the abort sequence unwinds). Between redraws an update costs one
/// look at the clock. Shows nothing when the operator turned it off.
class ProgressMeter {
 public:
  /// A pass that says `what` ("Receiving points") and moves `total` units
  /// of `unit` (singular; a total of 0: not known), `upTo` when the total is
  /// only a bound. The line shows at once.
  ProgressMeter(ProgramContext& ctx, const std::string& what, const std::string& unit,
                int64_t total, bool upTo);
  ~ProgressMeter();
  ProgressMeter(const ProgressMeter&) = delete;
  ProgressMeter& operator=(const ProgressMeter&) = delete;

  /// `done` units have moved and the pass has come `reach` of its total.
  void update(int64_t done, int64_t reach) {
    figures_.done = done;
    figures_.reach = reach;
    if (!on_) return;
    double now = ctx_.clock.monotonicSeconds();
    if (!pace_.known) {
      pace_ = {true, now, reach};
    } else if (now < nextDraw_) {
      return;
    }
    draw(now);
  }
  void update(int64_t done) { update(done, done); }
  /// Takes the line away; later updates show nothing.
  void end();

 private:
  void draw(double now);

  ProgramContext& ctx_;
  ProgressFigures figures_;
  PaceStart pace_;
  bool on_;
  double nextDraw_ = 0;
};

#endif  // DIALOGUE_PROGRESS_METER_H_
