#ifndef JOB_JOB_SURVEY_H_
#define JOB_JOB_SURVEY_H_

#include <cstdint>
#include <string>

#include "job/job_point.h"
#include "job/job_source.h"

/// The least and the greatest value of one coordinate, with their texts.
struct ValueSpan {
  bool any = false;
  double low = 0, high = 0;
  std::string lowText, highText;
  void add(double value, const std::string& text);
  /// "5000.1234 to 5031.0000", or the one value.
  std::string text() const;
};

/// What a first reading of a job file finds.
struct JobSurvey {
  int64_t points = 0;
  int32_t lowest = 0;
  int32_t highest = 0;
  /// The longest description of a point, in characters.
  size_t longestDescription = 0;
  ValueSpan north, east, elevation;
};

/// Takes one point (JobItem::Point) into the survey.
void addToSurvey(const JobPoint& p, JobSurvey* survey);

/// Reads `source` from its first line to its end; false when it cannot
/// (source.error() says why). The source is back at its first line after.
bool surveyJob(JobSource& source, JobSurvey* survey);

#endif  // JOB_JOB_SURVEY_H_
