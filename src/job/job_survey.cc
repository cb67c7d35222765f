/*
 * Gathers the number range, the longest description and the coordinate spans of a job's points in
 * one pass over a JobSource. Other items are skipped, and the source is rewound before and after.
 */
#include "job/job_survey.h"

#include <algorithm>

void ValueSpan::add(double value, const std::string& text) {
  // On equal values the first text stays: "5.0" followed by "5.00" keeps "5.0".
  if (!any || value < low) {
    low = value;
    lowText = text;
  }
  if (!any || value > high) {
    high = value;
    highText = text;
  }
  any = true;
}

std::string ValueSpan::text() const {
  if (lowText == highText) return lowText;
  return lowText + " to " + highText;
}

void addToSurvey(const JobPoint& p, JobSurvey* survey) {
  // The count is still 0 for the first point, so it must be raised only after both comparisons.
  if (survey->points == 0 || p.number < survey->lowest) survey->lowest = p.number;
  if (survey->points == 0 || p.number > survey->highest) survey->highest = p.number;
  ++survey->points;
  survey->longestDescription = std::max(survey->longestDescription, p.texts.description.size());
  survey->north.add(p.north, p.texts.north);
  survey->east.add(p.east, p.texts.east);
  if (p.hasElevation) survey->elevation.add(p.elevation, p.texts.elevation);
}

bool surveyJob(JobSource& source, JobSurvey* survey) {
  *survey = JobSurvey();
  if (!source.rewind()) return false;
  JobItem item;
  while (source.next(&item))
    if (item.type == JobItem::Point) addToSurvey(item.point, survey);
  if (!source.error().empty()) return false;
  return source.rewind();
}
