#include "dialogue/progress_meter.h"

#include "base/screen_text.h"
#include "platform/console.h"

ProgressMeter::ProgressMeter(ProgramContext& ctx, const std::string& what, const std::string& unit,
                             int64_t total, bool upTo)
    : ctx_(ctx), on_(ctx.showProgress) {
  figures_.what = what;
  figures_.unit = unit;
  figures_.total = total;
  figures_.upTo = upTo;
  if (on_) draw(ctx_.clock.monotonicSeconds());
}

ProgressMeter::~ProgressMeter() { end(); }

void ProgressMeter::end() {
  if (!on_) return;
  on_ = false;
  ctx_.console.endProgress();
}

void ProgressMeter::draw(double now) {
  nextDraw_ = now + kProgressRedrawSeconds;
  // A file that grew since it was counted never shows more done than its total.
  if (!figures_.upTo && figures_.total > 0 && figures_.done > figures_.total)
    figures_.total = figures_.done;
  double left = secondsLeft(pace_, now, figures_.reach, figures_.total);
  // Names from the cable or the keyboard never reach the terminal as controls.
  ctx_.console.showProgress(screenText(progressText(figures_, left)));
}
