#ifndef JOB_DXF_WRITER_H_
#define JOB_DXF_WRITER_H_

#include <string_view>

#include "job/job_writer.h"
#include "platform/append_file.h"

/// An ASCII DXF drawing of the long-lived R12 form: each point a POINT
/// entity on layer POINTS at east, north and elevation (without an elevation,
/// no third coordinate), with its number, description and elevation as TEXT
/// beside it on layers POINT_NUMBERS, DESCRIPTIONS and ELEVATIONS. The
/// coordinates are the texts as stored; the text height is a round length
/// that suits the job's extent.
class DxfWriter : public JobWriter {
 public:
  bool create(const std::string& path, const JobPlan& plan) override;
  bool needsSurvey() const override { return true; }
  bool write(const JobPoint& point, WriteNotes* notes) override;
  bool finish() override;
  const std::string& error() const override { return error_; }

 private:
  void pair(int code, std::string_view value);
  /// A TEXT entity at `east` (a drawing position's text) and north.
  void text(std::string_view layer, std::string_view east, double north, const JobPoint& p,
            std::string_view value);

  AppendFile file_;
  double height_ = 1;
  std::string heightText_;  ///< height_ as the TEXT entities give it
  /// The entities not yet handed to the file.
  std::string chunk_;
  std::string x_;            ///< room for the labels' east position
  std::string description_;  ///< room for a description that has to change
  std::string error_;
};

#endif  // JOB_DXF_WRITER_H_
