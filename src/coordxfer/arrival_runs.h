#ifndef COORDXFER_ARRIVAL_RUNS_H_
#define COORDXFER_ARRIVAL_RUNS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

/// Point numbers in the order they came, kept as runs of numbers that each
/// follow the one before: a stream of consecutive numbers costs one run
/// whatever its length; a number that breaks the run starts another.
class ArrivalRuns {
 public:
  struct Run {
    int32_t first;
    int32_t last;
  };

  void add(int32_t n) {
    if (!runs_.empty() && runs_.back().last != INT32_MAX && runs_.back().last + 1 == n)
      runs_.back().last = n;
    else
      runs_.push_back({n, n});
  }
  void clear() { runs_.clear(); }
  const std::vector<Run>& runs() const { return runs_; }

  /// Goes over the numbers in the order they were added; valid while the
  /// runs are left as they are.
  class Reader {
   public:
    Reader() = default;
    explicit Reader(const std::vector<Run>* runs) : runs_(runs) {}
    bool next(int32_t* n) {
      if (runs_ == nullptr || at_ >= runs_->size()) return false;
      const Run& run = (*runs_)[at_];
      *n = inRun_ ? value_ + 1 : run.first;
      inRun_ = *n != run.last;
      value_ = *n;
      if (!inRun_) ++at_;
      return true;
    }

   private:
    const std::vector<Run>* runs_ = nullptr;
    std::size_t at_ = 0;
    int32_t value_ = 0;
    bool inRun_ = false;
  };
  Reader reader() const { return Reader(&runs_); }

 private:
  std::vector<Run> runs_;
};

#endif  // COORDXFER_ARRIVAL_RUNS_H_
