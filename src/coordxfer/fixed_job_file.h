#ifndef COORDXFER_FIXED_JOB_FILE_H_
#define COORDXFER_FIXED_JOB_FILE_H_

#include "coordxfer/job_file.h"
#include "fixedfile/fixed_record_file.h"
#include "startup/menu.h"

/// The PC file of a linkfix job: a fixed-record file of the Velmira layout,
/// read by point number and written at the points' record positions.
class FixedJobFile : public JobFile {
 public:
  std::string sourcePrompt() const override { return "Enter Velmira source file name > "; }
  std::string destinationPrompt() const override {
    return "Enter Velmira destination file name > ";
  }
  double noElevation() const override { return -9999; }

  std::string openForSending(const PcFileAnswer& answer) override;
  bool readRange(ProgramContext& ctx, const std::string& name, JobFileRange* range) override;
  void useFigureWidth() override { file_.useFigureWidth(); }
  bool beginSending(int32_t first, int32_t last, bool figureMode) override;
  /// Skips empty records, except in a figure job.
  bool nextPoint(OutgoingPoint* point) override;

  std::string createForReceiving(const PcFileAnswer& answer) override;
  bool startReceiving(bool figureMode, int width, int32_t firstPoint) override;
  void clearFirstPoint() override { file_.clearFirstPoint(); }
  void setListing(TransferListing* listing) override { file_.setListing(listing); }
  /// Nothing reaches the file before the point is complete.
  bool receiveField(const std::string&) override { return true; }
  /// Fills the gap before n and writes its record.
  bool storePoint(int32_t n, double north, double east, double elevation,
                  const std::string& description) override;
  /// Brings the header's first (first pass) and last point up to date.
  bool endPass(bool firstPass) override;

  int32_t firstPoint() const override { return file_.firstPoint(); }
  int32_t lastPoint() const override { return file_.lastPoint(); }

  bool close() override;
  const std::string& lastError() const override { return error_; }

 private:
  bool failed();

  FixedRecordFile file_;
  std::string createdPath_;  ///< the file this job created, "" for none
  std::string error_;
  int64_t next_ = 0;
  int64_t end_ = -1;
  bool figureMode_ = false;
};

/// A coordinate or figure job of linkfix.
void runFixedCoordinateJob(ProgramContext& ctx, Direction direction, bool figureMode);

#endif  // COORDXFER_FIXED_JOB_FILE_H_
