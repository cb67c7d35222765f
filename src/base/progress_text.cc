/*
 * Builds the progress line of a transfer from its counts and an estimate of the time left. The
 * caller gets the estimate from secondsLeft and hands it to progressText, where a negative value
 * means that no time is shown.
 */
#include "base/progress_text.h"

#include <cmath>

namespace {

std::string counted(int64_t n, const std::string& unit) {
  return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
}

}  // namespace

double secondsLeft(const PaceStart& start, double now, int64_t reach, int64_t total) {
  double spent = now - start.seconds;
  int64_t moved = reach - start.reach;
  // Requiring moved to be above 0 also keeps the division below from dividing by zero.
  if (!start.known || total <= 0 || spent < kPaceSeconds || moved <= 0) return -1;
  int64_t left = total - reach;
  if (left <= 0) return 0;
  return static_cast<double>(left) * spent / static_cast<double>(moved);
}

std::string timeLeftText(double seconds) {
  int64_t s = static_cast<int64_t>(std::ceil(seconds));
  if (s < 1) s = 1;
  if (s < 60) {
    // Rounding up can reach the next unit: 56 becomes 60, fails the test below and goes on as "1
    // min".
    s = (s + 4) / 5 * 5;
    if (s < 60) return std::to_string(s) + " s left";
  }
  if (s < 600) {
    s = (s + 9) / 10 * 10;
    if (s < 600) {
      std::string text = std::to_string(s / 60) + " min";
      if (s % 60 != 0) text += " " + std::to_string(s % 60) + " s";
      return text + " left";
    }
  }
  int64_t minutes = (s + 59) / 60;
  if (minutes < 60) return std::to_string(minutes) + " min left";
  std::string text = std::to_string(minutes / 60) + " h";
  if (minutes % 60 != 0) text += " " + std::to_string(minutes % 60) + " min";
  return text + " left";
}

std::string progressText(const ProgressFigures& f, double secondsLeft) {
  std::string text = f.what + ": ";
  if (f.total <= 0) return text + counted(f.done, f.unit);
  text += std::to_string(f.done) + " of " + (f.upTo ? "up to " : "") + counted(f.total, f.unit);
  // Skipped numbers can carry reach past the total; 12 of 10 is held at 10 and shows 100%.
  int64_t reach = f.reach < 0 ? 0 : f.reach > f.total ? f.total : f.reach;
  int64_t percent = reach * 100 / f.total;
  if (reach < f.total && percent == 100) percent = 99;
  text += ", " + std::to_string(percent) + "%";
  if (secondsLeft >= 0 && reach < f.total) text += ", " + timeLeftText(secondsLeft);
  return text;
}
