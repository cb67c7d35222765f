#ifndef BASE_PROGRESS_TEXT_H_
#define BASE_PROGRESS_TEXT_H_

#include <cstdint>
#include <string>

/// How far one transfer pass has come, in the words of its progress line.
struct ProgressFigures {
  std::string what;   ///< "Receiving points", "Sending NOTES"
  std::string unit;   ///< singular: "point", "line", "byte"
  int64_t done = 0;   ///< units moved so far
  int64_t total = 0;  ///< units the pass can move; 0 when not known
  bool upTo = false;  ///< the total is only a bound: the pass may move fewer
  /// How far through `total` the pass has come: `done`, unless numbers the
  /// pass skips (a receive's gaps) count as passed.
  int64_t reach = 0;
};

/// Seconds of pace a time estimate needs at least: the first points of a
/// stream say little about the rest.
constexpr double kPaceSeconds = 3;

/// Where the pace of a pass is measured from: when its first unit came.
struct PaceStart {
  bool known = false;
  double seconds = 0;  ///< on the monotonic clock
  int64_t reach = 0;
};

/// The seconds left until `total`, from the pace since `start`; -1 while
/// less than kPaceSeconds of pace are known, nothing has moved since the
/// start, or the total is not known.
double secondsLeft(const PaceStart& start, double now, int64_t reach, int64_t total);

/// "45 s left", "4 min 10 s left", "12 min left", "1 h 5 min left": rounded
/// up, to 5 s under a minute, to 10 s under ten minutes, to the minute above.
std::string timeLeftText(double seconds);

/// The progress line: "Receiving points: 300 of up to 1000 points, 34%,
/// 4 min 10 s left"; without a known total only the count ("Receiving NOTES:
/// 120 lines"); the time only when `secondsLeft` is 0 or more and the pass
/// has not reached its total. The percentage is that of `reach`, rounded
/// down, and 100 only once the total is reached.
std::string progressText(const ProgressFigures& figures, double secondsLeft);

#endif  // BASE_PROGRESS_TEXT_H_
