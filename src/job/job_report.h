#ifndef JOB_JOB_REPORT_H_
#define JOB_JOB_REPORT_H_

#include <string>

/// Where linkjob's words go: what a command finds or did on standard output,
/// what it tells about the file on standard error. The program's is
/// StdioJobReport; the tests keep the lines.
class JobReport {
 public:
  virtual ~JobReport() = default;
  /// One line of the answer, without its line end.
  virtual void out(const std::string& line) = 0;
  /// One line told on standard error, without its line end.
  virtual void tell(const std::string& line) = 0;
};

/// Standard output and standard error, a line at a time.
class StdioJobReport : public JobReport {
 public:
  void out(const std::string& line) override;
  void tell(const std::string& line) override;
  /// Whether every line reached standard output.
  bool outputWhole() const { return outputWhole_; }

 private:
  bool outputWhole_ = true;
};

#endif  // JOB_JOB_REPORT_H_
