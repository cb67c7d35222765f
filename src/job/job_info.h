#ifndef JOB_JOB_INFO_H_
#define JOB_JOB_INFO_H_

#include <string>

#include "job/job_report.h"

/// linkjob info: reads the job file `path` and answers what it holds, line
/// by line on the report: its kind, the count and range of its points, the
/// numbers missing in the range, the empty records, the numbers stored more
/// than once, the points without an elevation, the extent, and every line
/// that holds no point with its line number and why. Returns the exit
/// status: 0, or 1 when the file cannot be read (told).
int runInfo(const std::string& path, JobReport& report);

#endif  // JOB_JOB_INFO_H_
