#ifndef DIALOGUE_CHECK_REPORT_H_
#define DIALOGUE_CHECK_REPORT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ProgramContext;

/// What a check of a transfer against the HP-71 found, told below the
/// transfer's summary line above the next question or menu, and in the
/// trace: a line for each difference (on the screen up to a screenful),
/// then the result.
class CheckReport {
 public:
  /// The difference lines that the screen shows at most.
  static constexpr size_t kShownDifferences = 14;

  explicit CheckReport(ProgramContext& ctx) : ctx_(ctx) {}

  /// One difference, a sentence ("Point 7: north 5013.77 on the HP-71,
  /// 5012.7700 sent.").
  void difference(const std::string& line);
  /// The differences told so far.
  int64_t differences() const { return differences_; }

  /// Ends the report with its result line; when more differences were found
  /// than the screen shows, a sentence saying how many are not shown follows
  /// it.
  void finish(const std::string& result);

 private:
  ProgramContext& ctx_;
  std::vector<std::string> shown_;
  int64_t differences_ = 0;
};

/// "12 points", "1 point", "No points" and the like: `count` and the noun,
/// with an s unless it is 1.
std::string countOf(int64_t count, const std::string& noun);

/// Runs a check. When the program ends during it (ESC, the end of the
/// keyboard input, a port that has gone), the trace notes that the check was
/// cut short and the reason the program ends with says so.
void cutShortTold(ProgramContext& ctx, const std::function<void()>& check);

#endif  // DIALOGUE_CHECK_REPORT_H_
