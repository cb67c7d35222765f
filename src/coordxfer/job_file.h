#ifndef COORDXFER_JOB_FILE_H_
#define COORDXFER_JOB_FILE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/point_texts.h"

struct PcFileAnswer;

/// The range of point numbers a PC file offers for sending, and its
/// description width where the file kind has one.
struct JobFileRange {
  int32_t first = 0;
  int32_t last = 0;
  int width = 10;
  /// The file holds no point that could be sent.
  bool empty = false;
  /// What the operator is told about the file before the range is asked,
  /// "" for nothing.
  std::string notice;
};

/// The values of one point as the job reads them from the HP-71's lines.
struct PointValues {
  int32_t number = 0;
  double north = 0;
  double east = 0;
  double elevation = 0;
  std::string description;
};

/// One whole point as it arrived from the HP-71: its texts as they came
/// (the number as the job names the point, without blanks; the elevation
/// after the no-elevation rule; an empty description for the HP-71's ESC)
/// and the values read from them. A file kind keeps whichever it needs.
struct ReceivedPoint {
  PointTexts texts;
  PointValues values;
};

/// The PC coordinate file of one job, in the program's own file kind. The
/// job, the range dialogue and the two link exchanges are the same for every
/// kind; only what lies behind this interface differs. The file kinds never
/// talk to the operator: they hand back reasons, and the job shows them.
///
/// Operations that can fail return false and keep the first failure's reason
/// in error(). What was written reaches the disk at the latest when the
/// object is destroyed, also while the abort sequence unwinds; after a
/// failed write the file is left consistent, holding only whole points.
class JobFile {
 public:
  virtual ~JobFile() = default;

  /// The name prompts, e.g. "Enter PC source file name > ".
  virtual std::string sourcePrompt() const = 0;
  virtual std::string destinationPrompt() const = 0;
  /// The kind's no-elevation value on the listing.
  virtual double noElevation() const = 0;
  /// True when readRange reads the whole file; the job says so meanwhile.
  virtual bool scansWholeFile() const = 0;

  /// Opens an accepted source file for a coordinate or a figure job. False
  /// when it cannot be sent, with the message for above the name prompt in
  /// *err; the file is then closed.
  virtual bool openForSending(const PcFileAnswer& answer, bool figureMode, std::string* err) = 0;
  /// What the opened source offers.
  virtual bool readRange(JobFileRange* range) = 0;
  /// How many points a send pass over first..last would send, as far as the
  /// file kind can tell them without touching the pass's own reading (a
  /// file that fails part way still sends the points before the failure);
  /// -1 when it cannot. After readRange().
  virtual int64_t pointsToSend(int32_t first, int32_t last, bool figureMode) = 0;
  /// Starts a send pass over the points first..last; a figure pass finds the
  /// records as in a file of width 10.
  virtual bool beginSending(int32_t first, int32_t last, bool figureMode) = 0;
  /// The next point of the pass that is to go out: the number, north, east
  /// and elevation texts as they go out, and the description before it is
  /// cut to the HP-71's width. False at the end of the pass, or when reading
  /// failed (error() is then set).
  virtual bool nextPoint(PointTexts* point) = 0;
  /// Why the last nextPoint() passed over parts of the file that are not
  /// points it could send, a line on the screen for each.
  virtual std::vector<std::string> takePassedOver() = 0;

  /// Creates the accepted destination. False when it cannot be created, with
  /// the message for above the name prompt in *err.
  virtual bool createForReceiving(const PcFileAnswer& answer, std::string* err) = 0;
  /// First pass of a receive job: sets the file up with its first point P
  /// (last point P - 1). On failure nothing of the new file is left behind.
  virtual bool startReceiving(bool figureMode, int width, int32_t firstPoint) = 0;
  /// The next point received becomes the file's first point.
  virtual void clearFirstPoint() = 0;
  /// A whole received point. True when it was stored; *kept then holds the
  /// values as the file keeps them. False when it was not stored, with the
  /// reason in *err; a point the file has no place for leaves the file
  /// usable.
  virtual bool storePoint(const ReceivedPoint& point, PointValues* kept, std::string* err) = 0;
  /// Hands the points stored so far to the system, and what names them in
  /// the file, so that they outlive the program; called about once a second
  /// while points arrive and whenever the HP-71 keeps the program waiting.
  /// False when writing failed (error()).
  virtual bool savePoints() = 0;
  /// The end of a receive pass: everything stored is on the disk.
  virtual bool endPass(bool firstPass) = 0;
  /// What the operator is told beside the summary of the receive pass that
  /// has just ended about what it did to the file, a line each; none unless
  /// the file kind has something to tell.
  virtual std::vector<std::string> takePassNotes() { return {}; }

  /// For a check of the receive pass that has just ended: starts going
  /// over the points the pass stored, in the order they arrived, as the
  /// file holds them now. False, with the reason in *err, when the file
  /// cannot be read back; the file is left as it was for later passes.
  virtual bool beginPassCheck(std::string* err) = 0;
  /// The next of them, its number in *number; false after the last one, or
  /// when reading failed (the reason in *err, else "").
  virtual bool nextPassPoint(int32_t* number, std::string* err) = 0;
  /// Whether the file holds the point nextPassPoint() gave just as it would
  /// hold `point`, had that arrived in its place.
  virtual bool holdsAs(const ReceivedPoint& point) = 0;
  /// How many points the receive pass that has just ended stored.
  virtual int64_t passPointCount() const = 0;
  /// Whether a point of this number would be given a place in the file.
  virtual bool hasPlaceFor(int32_t) const { return true; }

  /// Whether the file holds now the point stored `order`-th (counted from 0
  /// over every point stored since the file was created) under `number`:
  /// after a failed write, points that were stored may not have reached the
  /// file.
  virtual bool holds(int64_t order, int32_t number) const = 0;
  /// Removes the file createForReceiving() made, for a job that ends before
  /// its first pass: no point has been stored, and a file without points is
  /// not left behind.
  virtual void discard() = 0;

  /// The file's first and last point as the job knows them.
  virtual int32_t firstPoint() const = 0;
  virtual int32_t lastPoint() const = 0;

  /// Closes the file, a file being received into once everything stored
  /// is on the disk with what names it; false when something written may
  /// not have reached the disk. Closing twice closes once. The owner also
  /// closes it while the abort sequence unwinds.
  virtual bool close() = 0;
  virtual const std::string& error() const = 0;
};

#endif  // COORDXFER_JOB_FILE_H_
