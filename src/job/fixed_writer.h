#ifndef JOB_FIXED_WRITER_H_
#define JOB_FIXED_WRITER_H_

#include "fixedfile/fixed_record_file.h"
#include "job/job_writer.h"

/// linkfix's fixed-record file: the header, one record per point number from
/// the lowest point on (empty records where a number has no point), at the
/// plan's width or, without one, the longest description's (10 to 40). The
/// texts go over as they are, with the decimals the layout has; a value that
/// the layout cannot hold, a description longer than the width and a number
/// that the file cannot address are told.
class FixedWriter : public JobWriter {
 public:
  bool create(const std::string& path, const JobPlan& plan) override;
  bool needsSurvey() const override { return true; }
  bool write(const JobPoint& point, WriteNotes* notes) override;
  bool finish() override;
  const std::string& error() const override { return error_; }

 private:
  FixedRecordFile file_;
  int width_ = 10;
  /// Records written since the disk was last asked to start writing.
  int sinceWriteBack_ = 0;
  /// Room for one record's texts, kept from point to point.
  std::string north_, east_, elevation_, description_;
  std::string error_;
};

#endif  // JOB_FIXED_WRITER_H_
