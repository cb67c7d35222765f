#ifndef JOB_CSV_WRITER_H_
#define JOB_CSV_WRITER_H_

#include "job/job_writer.h"
#include "platform/append_file.h"

/// A separated point list, one line per point ending in CR LF: by default
/// linkcsv's own line (number, north, east, elevation, description, divided
/// by commas); otherwise the plan's field order, separator and header row.
/// Fields are quoted as linkcsv quotes them, a field that holds the
/// separator too. The texts go over as they are; a point without an
/// elevation from a fixed-record file gets the link's "-999999".
class CsvWriter : public JobWriter {
 public:
  bool create(const std::string& path, const JobPlan& plan) override;
  bool write(const JobPoint& point, WriteNotes* notes) override;
  bool finish() override;
  const std::string& error() const override { return error_; }

 private:
  /// Whether the text goes into the line as it is: no separator, quote or
  /// line end in it.
  bool plainField(const std::string& text) const;

  AppendFile file_;
  /// The characters that a plain field does not hold.
  bool special_[256] = {};
  std::string layout_;
  char separator_ = ',';
  bool fromCsv_ = false;
  /// The lines not yet handed to the file.
  std::string chunk_;
  std::string error_;
};

#endif  // JOB_CSV_WRITER_H_
