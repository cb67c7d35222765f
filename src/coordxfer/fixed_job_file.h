#ifndef COORDXFER_FIXED_JOB_FILE_H_
#define COORDXFER_FIXED_JOB_FILE_H_

#include "coordxfer/arrival_runs.h"
#include "coordxfer/direction.h"
#include "coordxfer/job_file.h"
#include "fixedfile/fixed_record_file.h"

struct CoordFileMemory;
struct ProgramContext;

/// The PC file of a linkfix job: a fixed-record file of the Velmira layout,
/// read by point number and written at the points' record positions, a
/// whole record at a time.
class FixedJobFile : public JobFile {
 public:
  ~FixedJobFile() override { close(); }

  std::string sourcePrompt() const override { return "Enter Velmira source file name > "; }
  std::string destinationPrompt() const override {
    return "Enter Velmira destination file name > ";
  }
  double noElevation() const override { return -9999; }
  bool scansWholeFile() const override { return false; }

  /// Refuses a file whose lines do not lie where its width puts them (line
  /// ends converted to LF, a width that does not match the records), so that
  /// no field is ever read at a shifted position.
  bool openForSending(const PcFileAnswer& answer, bool figureMode, std::string* err) override;
  /// The header's range, starting at point 1 at the lowest and ending at
  /// the last record the file holds.
  bool readRange(JobFileRange* range) override;
  /// A figure pass sends every record of the range; a coordinate pass the
  /// records that are not empty, counted through a reader of its own.
  int64_t pointsToSend(int32_t first, int32_t last, bool figureMode) override;
  bool beginSending(int32_t first, int32_t last, bool figureMode) override;
  /// Skips empty records, except in a figure job.
  bool nextPoint(PointTexts* point) override;
  std::vector<std::string> takePassedOver() override { return {}; }

  bool createForReceiving(const PcFileAnswer& answer, std::string* err) override;
  bool startReceiving(bool figureMode, int width, int32_t firstPoint) override;
  void clearFirstPoint() override { file_.clearFirstPoint(); }
  /// Fills the gap before the point and writes its record.
  bool storePoint(const ReceivedPoint& point, PointValues* kept, std::string* err) override;
  bool savePoints() override { return file_.saveProgress(); }
  /// Brings the header's first and last point up to date.
  bool endPass(bool firstPass) override;

  /// The records of the pass's points, in the order the points arrived.
  bool beginPassCheck(std::string* err) override;
  bool nextPassPoint(int32_t* number, std::string* err) override;
  int64_t passPointCount() const override { return storedCount_; }
  /// The record the file holds is the record `point` would be written as.
  bool holdsAs(const ReceivedPoint& point) override;
  bool hasPlaceFor(int32_t number) const override { return file_.hasPlaceFor(number); }

  /// The header names the records wholly on disk.
  bool holds(int64_t, int32_t number) const override {
    return number >= file_.firstPoint() && number <= file_.lastPointNamed();
  }
  void discard() override;

  int32_t firstPoint() const override { return file_.firstPoint(); }
  int32_t lastPoint() const override { return file_.lastPoint(); }

  bool close() override { return file_.close(); }
  const std::string& error() const override { return file_.error(); }

 private:
  FixedRecordFile file_;
  std::string name_;         ///< the PC file name as the operator knows it
  std::string path_;         ///< the source file's path
  std::string createdPath_;  ///< the file this job created, "" for none
  ArrivalRuns stored_;       ///< the numbers the running or last pass stored
  int64_t storedCount_ = 0;  ///< how many points stored_ holds
  bool passEnded_ = true;    ///< the next point stored begins a pass
  ArrivalRuns::Reader checking_;
  int32_t checked_ = 0;  ///< the number nextPassPoint() gave
  int64_t next_ = 0;
  int64_t end_ = -1;
  bool figureMode_ = false;
};

/// A coordinate or figure job of linkfix.
void runFixedCoordinateJob(ProgramContext& ctx, CoordFileMemory& memory, Direction direction,
                           bool figureMode);

#endif  // COORDXFER_FIXED_JOB_FILE_H_
