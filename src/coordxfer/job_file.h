#ifndef COORDXFER_JOB_FILE_H_
#define COORDXFER_JOB_FILE_H_

#include <cstdint>
#include <string>

struct PcFileAnswer;
struct ProgramContext;
class TransferListing;

/// The range of point numbers a PC file offers for sending, and its
/// description width where the file kind has one.
struct JobFileRange {
  int32_t first = 0;
  int32_t last = 0;
  int width = 10;
};

/// One point as read from the PC file for sending: the number, north, east
/// and elevation texts as they go out, and the description before it is cut
/// to the HP-71's width.
struct OutgoingPoint {
  std::string number;
  std::string north;
  std::string east;
  std::string elevation;
  std::string description;
};

/// The PC coordinate file of one job, in the program's own file kind. The
/// job, the range dialogue and the two link exchanges are the same for every
/// kind; only what lies behind this interface differs.
///
/// Operations that can fail return false and leave the reason in
/// lastError(). What was written reaches the disk at the latest when the
/// object is destroyed, also while the abort sequence unwinds.
class JobFile {
 public:
  virtual ~JobFile() = default;

  /// The name prompts, e.g. "Enter PC source file name > ".
  virtual std::string sourcePrompt() const = 0;
  virtual std::string destinationPrompt() const = 0;
  /// The kind's no-elevation value on the listing.
  virtual double noElevation() const = 0;

  /// Opens an accepted source file: "" when it can be sent, otherwise the
  /// message for above the name prompt (the file is then closed).
  virtual std::string openForSending(const PcFileAnswer& answer) = 0;
  /// Reads what the opened source offers. False when the job cannot go on;
  /// the operator has then been told why.
  virtual bool readRange(ProgramContext& ctx, const std::string& name, JobFileRange* range) = 0;
  /// Figure files: the records lie as in a file of width 10.
  virtual void useFigureWidth() = 0;
  /// Starts a send pass over the points first..last.
  virtual bool beginSending(int32_t first, int32_t last, bool figureMode) = 0;
  /// The next point of the pass that is to go out; false at the end of the
  /// pass, or when reading failed (lastError() is then set).
  virtual bool nextPoint(OutgoingPoint* point) = 0;

  /// Creates the accepted destination: "" or the message for above the
  /// name prompt.
  virtual std::string createForReceiving(const PcFileAnswer& answer) = 0;
  /// First pass of a receive job: sets the file up with its first point P
  /// (last point P - 1).
  virtual bool startReceiving(bool figureMode, int width, int32_t firstPoint) = 0;
  /// The next point received becomes the file's first point.
  virtual void clearFirstPoint() = 0;
  /// The listing that stored points are printed on.
  virtual void setListing(TransferListing* listing) = 0;
  /// One of the number, north, east and elevation texts of a point, as it
  /// arrives (the number without blanks, the elevation after the
  /// no-elevation rule).
  virtual bool receiveField(const std::string& text) = 0;
  /// A complete point. False when it was not stored.
  virtual bool storePoint(int32_t n, double north, double east, double elevation,
                          const std::string& description) = 0;
  /// The end of a receive pass.
  virtual bool endPass(bool firstPass) = 0;

  /// The file's first and last point as the job knows them.
  virtual int32_t firstPoint() const = 0;
  virtual int32_t lastPoint() const = 0;

  virtual bool close() = 0;
  virtual const std::string& lastError() const = 0;
};

#endif  // COORDXFER_JOB_FILE_H_
