#ifndef COORDXFER_CSV_JOB_FILE_H_
#define COORDXFER_CSV_JOB_FILE_H_

#include "coordxfer/job_file.h"
#include "csvfile/csv_coordinate_file.h"
#include "startup/menu.h"

/// The PC file of a linkcsv job: a comma-separated file, read from its
/// start at every send pass and written line after line as points arrive.
class CsvJobFile : public JobFile {
 public:
  std::string sourcePrompt() const override { return "Enter PC source file name > "; }
  std::string destinationPrompt() const override { return "Enter PC destination file name > "; }
  double noElevation() const override { return -999999; }

  std::string openForSending(const PcFileAnswer& answer) override;
  /// Scans the file for its lowest and highest point; a file without a
  /// usable point ends the job with " is empty.".
  bool readRange(ProgramContext& ctx, const std::string& name, JobFileRange* range) override;
  void useFigureWidth() override {}
  bool beginSending(int32_t first, int32_t last, bool figureMode) override;
  /// The lines in file order whose number lies in the pass's range.
  bool nextPoint(OutgoingPoint* point) override;

  std::string createForReceiving(const PcFileAnswer& answer) override;
  /// Writes nothing: the file has no header.
  bool startReceiving(bool figureMode, int width, int32_t firstPoint) override;
  void clearFirstPoint() override { first_ = 0; }
  void setListing(TransferListing* listing) override { listing_ = listing; }
  bool receiveField(const std::string& text) override;
  /// Ends the point's line and prints it on the listing.
  bool storePoint(int32_t n, double north, double east, double elevation,
                  const std::string& description) override;
  /// Hands the pass's lines to the disk.
  bool endPass(bool firstPass) override;

  int32_t firstPoint() const override { return first_; }
  int32_t lastPoint() const override { return last_; }

  bool close() override;
  const std::string& lastError() const override { return error_; }

 private:
  bool failed();

  CsvCoordinateFile file_;
  TransferListing* listing_ = nullptr;
  std::string error_;
  int32_t first_ = 0;
  int32_t last_ = 0;
  int32_t sendFirst_ = 0;
  int32_t sendLast_ = 0;
};

/// A coordinate or figure job of linkcsv.
void runCsvCoordinateJob(ProgramContext& ctx, Direction direction, bool figureMode);

#endif  // COORDXFER_CSV_JOB_FILE_H_
