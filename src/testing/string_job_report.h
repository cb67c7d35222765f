#ifndef TESTING_STRING_JOB_REPORT_H_
#define TESTING_STRING_JOB_REPORT_H_

#include <string>

#include "job/job_report.h"

/// For tests: keeps what linkjob answers and tells, each line ending in LF.
class StringJobReport : public JobReport {
 public:
  void out(const std::string& line) override { output += line + "\n"; }
  void tell(const std::string& line) override { told += line + "\n"; }
  std::string output;
  std::string told;
};

#endif  // TESTING_STRING_JOB_REPORT_H_
