/*
 * Reads a job file point by point, collecting the survey, the set of numbers seen and the lists of
 * exceptions, and then puts them into words. The report lines go out after the reading has ended
 * without an error, so a file that fails midway gives just the message and status 1. FirstLines
 * opens the file by itself when a number first repeats, which leaves the position of the main
 * reading alone.
 */
#include "job/job_info.h"

#include <unordered_map>
#include <vector>

#include "job/first_lines.h"
#include "job/job_source.h"
#include "job/job_survey.h"
#include "job/number_runs.h"
#include "job/point_number_set.h"

namespace {

std::string pointsText(int64_t count) {
  return std::to_string(count) + (count == 1 ? " point" : " points");
}

/// "line 7 and 13", "lines 7, 13 and 20".
std::string linesText(const std::vector<int64_t>& lines) {
  std::string text = "lines ";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += i + 1 == lines.size() ? " and " : ", ";
    text += std::to_string(lines[i]);
  }
  return text;
}

/// A point number seen on more than one line.
struct Repeat {
  int32_t number;
  std::vector<int64_t> lines;
};

/// The numbers stored more than once, each with its lines, up to `most`.
std::string repeatsText(const std::vector<Repeat>& repeats, size_t most = 40) {
  std::string text;
  for (size_t i = 0; i < repeats.size() && i < most; ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(repeats[i].number) + " (" + linesText(repeats[i].lines) + ")";
  }
  // With 43 numbers, 40 are listed and ", and 3 more" follows.
  if (repeats.size() > most) text += ", and " + std::to_string(repeats.size() - most) + " more";
  return text;
}

std::string kindText(const JobSource& source) {
  switch (source.kind()) {
    case JobKind::FixedCoordinates:
      return "fixed-record coordinate file, description width " + std::to_string(source.width());
    case JobKind::FixedFigures:
      return "fixed-record figure file, description width " + std::to_string(source.width());
    // Leaves the switch for the return below it, so that the function ends in a return whatever
    // the kind.
    case JobKind::Csv:
      break;
  }
  return "comma-separated coordinate file";
}

}  // namespace

int runInfo(const std::string& path, JobReport& report) {
  // One reading of the file gives the survey and the lists: only the first
  // line of a number stored more than once is looked for again.
  JobSource source;
  JobSurvey survey;
  PointNumberSet seen;
  FirstLines firstLines(path);
  std::vector<int32_t> empty, noElevation;
  std::vector<Repeat> repeats;
  // Where in repeats each repeated number has its entry, so that a further line is added without a
  // search.
  std::unordered_map<int32_t, size_t> repeatAt;
  std::vector<std::string> notPoints;
  if (!source.open(path)) {
    report.tell("linkjob: cannot read " + path + ": " + source.error());
    return 1;
  }
  JobItem item;
  while (source.next(&item)) {
    const JobPoint& p = item.point;
    if (item.type == JobItem::EmptyRecord) {
      empty.push_back(p.number);
    } else if (item.type == JobItem::NotAPoint) {
      notPoints.push_back("line " + std::to_string(p.line) + ": not a point: " + item.why);
    } else {
      // Done before the check for repeats, so a point whose number was seen before goes into the
      // survey as well.
      addToSurvey(p, &survey);
      if (!seen.add(p.number)) {
        auto known = repeatAt.emplace(p.number, repeats.size());
        int64_t firstLine = 0;
        if (!known.second) {
          repeats[known.first->second].lines.push_back(p.line);
        } else if (firstLines.lineOf(p.number, &firstLine)) {
          repeats.push_back({p.number, {firstLine, p.line}});
        } else {
          report.tell("linkjob: cannot read " + path + ": " + firstLines.error());
          return 1;
        }
      }
      if (!p.hasElevation) noElevation.push_back(p.number);
    }
  }
  // The loop ends on a failure as it does at the end of the file; the error text tells the two
  // apart.
  if (!source.error().empty()) {
    report.tell("linkjob: cannot read " + path + ": " + source.error());
    return 1;
  }
  bool fixed = source.kind() != JobKind::Csv;
  report.out(path + ": " + kindText(source));
  if (fixed) {
    report.out("header: points " + std::to_string(source.headerFirst()) + " to " +
               std::to_string(source.headerLast()));
    // A header of 1 to 100 in a file whose last record is point 80 is told here, while a header
    // that starts below 1 is passed over.
    if (source.headerLast() > source.lastOnFile() && source.headerFirst() >= 1)
      report.out("the records after point " + std::to_string(source.lastOnFile()) +
                 " are not in the file (it ends there)");
    if (!source.layoutFault().empty())
      report.out("the file's layout is broken: " + source.layoutFault());
  }
  if (survey.points == 0) {
    report.out("no points");
  } else {
    report.out(pointsText(survey.points) + ", " + std::to_string(survey.lowest) + " to " +
               std::to_string(survey.highest));
  }
  std::vector<int32_t> missing;
  // The counter is 64 bits wide, so that it can step past a highest number at the top of the
  // 32-bit range and end the loop. Without points there is no range to walk.
  for (int64_t n = survey.lowest; survey.points > 0 && n <= survey.highest; ++n)
    if (!seen.contains(static_cast<int32_t>(n))) missing.push_back(static_cast<int32_t>(n));
  if (!missing.empty())
    report.out("missing in the range (" + std::to_string(missing.size()) +
               "): " + numberRuns(missing));
  if (!empty.empty())
    report.out("empty records (" + std::to_string(empty.size()) + "): " + numberRuns(empty));
  if (!repeats.empty())
    report.out("stored more than once (" + std::to_string(repeats.size()) +
               "): " + repeatsText(repeats));
  if (!noElevation.empty())
    report.out("without elevation (" + std::to_string(noElevation.size()) +
               "): " + numberRuns(noElevation));
  if (survey.points > 0) {
    report.out("north " + survey.north.text());
    report.out("east " + survey.east.text());
    // Points may all lack an elevation, in which case there is no range to show.
    report.out(survey.elevation.any ? "elevation " + survey.elevation.text() : "elevation none");
  }
  for (const std::string& line : notPoints) report.out(line);
  return 0;
}
