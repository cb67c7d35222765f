#ifndef JOB_JOB_WRITER_H_
#define JOB_JOB_WRITER_H_

#include <string>
#include <vector>

#include "job/job_point.h"
#include "job/job_survey.h"

/// How the points are to be written: what the command line chose and, for
/// the writers that need it, what a first reading of the input found.
struct JobPlan {
  JobSurvey survey;
  /// The input holds figures (a fixed-record figure file).
  bool figures = false;
  /// Whether the input is a comma-separated file, whose texts a
  /// comma-separated output keeps as written.
  bool fromCsv = false;
  /// Fixed-record output: the description width, 0 = from the longest
  /// description.
  int width = 0;
  /// Comma-separated output: the order of the fields (P number, N north,
  /// E east, Z elevation, D description), the separator, a header row.
  std::string layout = "PNEZD";
  char separator = ',';
  bool header = false;
  /// LandXML: "metre" or "foot".
  std::string units = "metre";
  /// When the file is written, for the formats that say so:
  /// "2026-12-31" and "04:05:06".
  std::string date, time;
  /// The input file's name, for the formats that name their source.
  std::string sourceName;
};

/// The text writers gather their points into pieces of about this size
/// before they hand them to the file.
constexpr size_t kWriterPieceSize = 1 << 18;

/// What a writer did with one point beyond writing it as it is.
struct WriteNotes {
  /// Each value that the format could not hold as it is, in a sentence
  /// ("north 123456789 is beyond the fixed layout's range: stored as 99999999").
  std::vector<std::string> changes;
  /// The point could not be written at all (its reason is among changes).
  bool leftOut = false;
};

/// One output format of linkjob convert. A writer makes one new file, from
/// its first byte to its last: create(), write() for each point in the
/// input's order, finish(). Operations that fail return false, with the
/// reason in error(); nothing is written after it.
class JobWriter {
 public:
  virtual ~JobWriter() = default;
  /// Creates the new file `path` (refused when anything is there).
  virtual bool create(const std::string& path, const JobPlan& plan) = 0;
  /// Whether create() needs plan.survey (the job's extent, its lowest
  /// number, its longest description): the input is then read twice, once
  /// for the survey and once for the points. Otherwise the survey is empty.
  virtual bool needsSurvey() const { return false; }
  virtual bool write(const JobPoint& point, WriteNotes* notes) = 0;
  /// Writes the end of the file, has the system put it on the disk and
  /// closes it.
  virtual bool finish() = 0;
  virtual const std::string& error() const = 0;
};

#endif  // JOB_JOB_WRITER_H_
