#ifndef COORDXFER_CSV_JOB_FILE_H_
#define COORDXFER_CSV_JOB_FILE_H_

#include <string>
#include <vector>

#include "coordxfer/direction.h"
#include "coordxfer/job_file.h"
#include "coordxfer/point_number_runs.h"
#include "csvfile/csv_coordinate_file.h"

struct CoordFileMemory;
struct ProgramContext;

/// The PC file of a linkcsv job: a comma-separated file, read from its
/// start at every send pass; a received point is written as one line of the
/// texts as they arrived.
class CsvJobFile : public JobFile {
 public:
  std::string sourcePrompt() const override { return "Enter PC source file name > "; }
  std::string destinationPrompt() const override { return "Enter PC destination file name > "; }
  double noElevation() const override { return -999999; }
  bool scansWholeFile() const override { return true; }

  bool openForSending(const PcFileAnswer& answer, bool figureMode, std::string* err) override;
  /// Scans the file for its lowest and highest point; a file without a
  /// usable point is empty. A first line that is not a point is told.
  bool readRange(JobFileRange* range) override;
  /// Counted from the lines the range's scan found sendable.
  int64_t pointsToSend(int32_t first, int32_t last, bool figureMode) override;
  bool beginSending(int32_t first, int32_t last, bool figureMode) override;
  /// The lines in file order whose number lies in the pass's range; one
  /// with fewer than five fields is passed over.
  bool nextPoint(PointTexts* point) override;
  std::vector<std::string> takePassedOver() override;

  bool createForReceiving(const PcFileAnswer& answer, std::string* err) override;
  /// Writes nothing: the file has no header.
  bool startReceiving(bool figureMode, int width, int32_t firstPoint) override;
  void clearFirstPoint() override { first_ = 0; }
  /// Writes the point's line from its texts; the values stay as received.
  bool storePoint(const ReceivedPoint& point, PointValues* kept, std::string* err) override;
  bool savePoints() override { return file_.flush(); }
  /// Puts the pass's lines on the disk.
  bool endPass(bool firstPass) override;
  /// The points of the pass that the file held already: each is now in it
  /// twice or more, which office programs refuse or merge.
  std::vector<std::string> takePassNotes() override;

  /// The pass's lines, read back from the file.
  bool beginPassCheck(std::string* err) override;
  bool nextPassPoint(int32_t* number, std::string* err) override;
  int64_t passPointCount() const override { return linesBeforePass_ - passFrom_; }
  /// The line the file holds is the line `point` would be written as.
  bool holdsAs(const ReceivedPoint& point) override;

  /// The lines reach the file in the order stored, and only whole.
  bool holds(int64_t order, int32_t) const override { return order < file_.pointsHeld(); }
  void discard() override;

  int32_t firstPoint() const override { return first_; }
  int32_t lastPoint() const override { return last_; }

  bool close() override { return file_.close(); }
  const std::string& error() const override { return file_.error(); }

 private:
  CsvCoordinateFile file_;
  std::string name_;         ///< the PC file name as the operator knows it
  std::string createdPath_;  ///< the file createForReceiving() made, or ""
  std::vector<std::string> passedOver_;
  std::vector<CsvNumberRun> sendable_;  ///< the scan's sendable lines, in file order
  PointNumberRuns held_;                ///< the points written into the file by this job
  PointNumberRuns twice_;               ///< those of the running pass it held before
  int32_t first_ = 0;
  int32_t last_ = 0;
  int64_t linesBeforePass_ = 0;  ///< lines the file held when the last pass ended
  int64_t passFrom_ = 0;         ///< lines the file held when that pass began
  std::string checkLine_;        ///< the pass's line nextPassPoint() read
  int32_t sendFirst_ = 0;
  int32_t sendLast_ = 0;
};

/// A coordinate or figure job of linkcsv.
void runCsvCoordinateJob(ProgramContext& ctx, CoordFileMemory& memory, Direction direction,
                         bool figureMode);

#endif  // COORDXFER_CSV_JOB_FILE_H_
