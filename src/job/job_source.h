#ifndef JOB_JOB_SOURCE_H_
#define JOB_JOB_SOURCE_H_

#include <cstdint>
#include <string>

#include "csvfile/csv_coordinate_file.h"
#include "fixedfile/fixed_record_file.h"
#include "job/job_point.h"

/// What a job file is, known from its content as linkfix knows it: a file
/// that begins with "2CORD" or "COORD" is a fixed-record file, any other is
/// a comma-separated one.
enum class JobKind { FixedCoordinates, FixedFigures, Csv };

/// One line of a job file, as read.
struct JobItem {
  enum Type {
    Point,
    /// A fixed-record coordinate file's record with north and east 0: no
    /// point, as a send skips it.
    EmptyRecord,
    /// A line that holds no point; `why` says what is wrong with it.
    NotAPoint,
  };
  Type type = Point;
  /// The point (for EmptyRecord its number and line).
  JobPoint point;
  std::string why;
};

/// Reads the points of a job file through the two programs' own file
/// readers, in the order of the file. Operations that fail return false with
/// the reason in error().
class JobSource {
 public:
  bool open(const std::string& path);
  JobKind kind() const { return kind_; }
  /// The description width of a fixed-record file.
  int width() const { return header_.width; }
  /// The points that the header of a fixed-record file names.
  int32_t headerFirst() const { return header_.first; }
  int32_t headerLast() const { return header_.last; }
  /// The last record that lies wholly in a fixed-record file.
  int32_t lastOnFile() const { return lastOnFile_; }
  /// What is wrong with the line ends of a fixed-record file ("" when
  /// nothing), to follow the file's name.
  const std::string& layoutFault() const { return layoutFault_; }

  /// The next line; false at the end of the file, or on a failure
  /// (error() is then not empty).
  bool next(JobItem* item);
  /// Back to the first line.
  bool rewind();
  const std::string& error() const { return error_; }

 private:
  bool nextFixed(JobItem* item);
  bool nextCsv(JobItem* item);

  JobKind kind_ = JobKind::Csv;
  FixedRecordFile fixed_;
  CsvCoordinateFile csv_;
  FixedHeader header_;
  int32_t lastOnFile_ = 0;
  int64_t nextRecord_ = 0;
  /// Room for a comma-separated line's field 1, kept for its capacity.
  CsvPointNumber number_;
  std::string layoutFault_;
  std::string error_;
};

#endif  // JOB_JOB_SOURCE_H_
