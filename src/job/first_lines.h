#ifndef JOB_FIRST_LINES_H_
#define JOB_FIRST_LINES_H_

#include <cstdint>
#include <string>
#include <unordered_map>

/// The line that each point number stored more than once in a job file is
/// first on. A reading of the file keeps one bit per point number, not its
/// line (PointNumberSet); the first time it meets a number again, this reads
/// the file twice more, once for the numbers stored more than once and once
/// for their first lines, and keeps only those.
class FirstLines {
 public:
  explicit FirstLines(std::string path) : path_(std::move(path)) {}
  /// The line of the first point numbered `number`, which the file holds
  /// more than once; false when the file cannot be read or no longer holds
  /// it twice (error() says why).
  bool lineOf(int32_t number, int64_t* line);
  const std::string& error() const { return error_; }

 private:
  bool find();

  std::string path_;
  bool found_ = false;
  std::unordered_map<int32_t, int64_t> lines_;
  std::string error_;
};

#endif  // JOB_FIRST_LINES_H_
