#ifndef FIXEDFILE_FIXED_RECORD_FILE_H_
#define FIXEDFILE_FIXED_RECORD_FILE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/point_texts.h"
#include "platform/positional_file.h"

/// What the header of an existing file says.
struct FixedHeader {
  int width = 10;  ///< description width w
  int32_t first = 0;
  int32_t last = 0;
  /// Whether the header text is the one of a figure file.
  bool figures = false;
};

/// A coordinate file of the Velmira layout: a header line of 2w + 100 bytes,
/// then one record of w + 50 bytes per point number from the first point F
/// on, then one blank byte. Records are read and written at their computed
/// positions.
///
/// Point numbers that the header could not hold are never stored: a point
/// must lie from 1 to 999999, at or above F, and a point that becomes F must
/// not exceed 99999. Nothing is ever written into the header area for a point.
///
/// A point that has no place in the file is refused: false, with the reason
/// in *err, and the file goes on. Any other operation that fails returns
/// false and keeps the first failure's reason in error(); no record is
/// written after it, but the header is still brought in line with the
/// records that reached the disk. Written records are buffered; they reach
/// the system at saveProgress(), updateHeader(), flush(), close() and when
/// the object is destroyed. The header never names a record before the
/// record is wholly on disk: records go first, the header in a write of its
/// own after them.
class FixedRecordFile {
 public:
  static constexpr int32_t kHighestFirstPoint = 99999;
  static constexpr int32_t kHighestPoint = 999999;

  FixedRecordFile() = default;
  FixedRecordFile(const FixedRecordFile&) = delete;
  FixedRecordFile& operator=(const FixedRecordFile&) = delete;
  /// Closes, as close().
  ~FixedRecordFile() { close(); }

  /// Opens an existing file for reading and checks that it begins with
  /// "2CORD" or "COORD"; *isCoordinateFile says whether it does, and a file
  /// that does not is closed again. False when the file cannot be opened or
  /// read. Opening starts afresh: an earlier failure is forgotten.
  bool openForSending(const std::string& path, bool* isCoordinateFile);
  /// Reads w (a stored 0, blanks or a negative value mean 10), F and L.
  bool readHeader(FixedHeader* header);
  /// Figure transfers: records are found as if w were 10, whatever the
  /// header holds; descriptions are still read at the header's width.
  void useFigureWidth() { slotWidth_ = 10; }
  /// The record of point |n|: north, east and elevation with every blank
  /// removed, the description as stored (the file's width, at most 40
  /// characters, trailing blanks included); the number is left as it is. A
  /// point whose record is not in the file (below F, or beyond the end of the
  /// file) reads as an empty record: "0.00000000", "0.00000000", "-9999.00000"
  /// and a blank description.
  bool readPoint(int32_t n, PointTexts* point);
  /// After readHeader(): the highest point whose record lies wholly in the
  /// file (F - 1 when there is none).
  int32_t lastPointOnFile() const;
  /// After readHeader() (and useFigureWidth() for a figure transfer): checks
  /// that the lines lie where the width puts them, so that no field is read
  /// at a shifted position. The header line must end in CR LF at its last
  /// two bytes, and so must every record from F up to the smaller of L and
  /// lastPointOnFile(). *cause is "" when they do, otherwise what is wrong,
  /// to follow the file's name ("its lines end in LF only, not in CR LF").
  /// A file shorter than its header line has no record to shift and passes.
  /// False when the file cannot be read.
  bool checkLayout(std::string* cause);

  /// Creates a new file; fails when the file already exists.
  bool createForReceiving(const std::string& path);
  /// Writes the header line and the final blank, and sets F = P, N = P,
  /// L = P - 1. w is limited to 10..40; P must lie from 0 to 99999.
  bool writeHeader(bool figures, int width, int32_t firstPoint);
  /// Writes the record of point n from its three field texts (18, 18 and 12
  /// characters, each ending in ",") and the description fitted to w. The
  /// point must have a record position at or before the end of the file.
  bool writeRecord(int32_t n, std::string_view northText, std::string_view eastText,
                   std::string_view elevationText, const std::string& description);
  /// Hands the records to the system, then writes F (in a later pass only
  /// once the file has a first point) and L into the header, L naming only records wholly on
  /// disk, and has the system put it all on the disk.
  bool updateHeader();
  /// updateHeader() without waiting for the disk: what has been received
  /// survives the program, not a power cut.
  bool saveProgress();

  /// Formats the values (which then hold the values as stored) and writes
  /// the record. A point that cannot be stored is left out: false, with the
  /// reason in *err (also when writing failed).
  bool writePoint(int32_t n, double* north, double* east, double* elevation,
                  const std::string& description, std::string* err);
  /// Before writePoint(n): makes n the first point while F is 0, or writes
  /// empty records for the point numbers from N to n - 1. False, and nothing
  /// changes, when n cannot be stored; the reason is in *err.
  bool fillGap(int32_t n, std::string* err);
  /// The record writePoint(n, ...) would write from these values, its line
  /// end left out. False, with the reason in *err, when n has no place in
  /// the file.
  bool recordFor(int32_t n, double north, double east, double elevation,
                 const std::string& description, std::string* record, std::string* err) const;
  /// The record of point n as the file holds it, its line end left out; ""
  /// for a point whose record is not in the file.
  bool readRecord(int32_t n, std::string* record);
  /// Whether a point numbered n would be given a place in the file.
  bool hasPlaceFor(int32_t n) const {
    std::string unused;
    return checkStorable(n, &unused);
  }
  /// F = 0: the next point received becomes the file's first point.
  void clearFirstPoint() { first_ = 0; }

  bool flush();
  /// Asks the system to start putting the records it holds on the disk,
  /// without waiting, so that the last sync finds less to write.
  void startWriteBack() { file_.startWriteBack(); }
  /// Closes the file, a file being received into after updateHeader();
  /// false when written data was lost (error() says why).
  bool close();

  const std::string& error() const { return error_; }

  int width() const { return width_; }
  int32_t firstPoint() const { return first_; }
  int32_t lastPoint() const { return last_; }
  /// The last point the header on disk names: lastPoint() once the header
  /// is up to date, less after a failed write.
  int32_t lastPointNamed() const { return namedLast_; }
  int32_t nextPoint() const { return next_; }

 private:
  int64_t headerSize() const { return 2 * static_cast<int64_t>(slotWidth_) + 100; }
  int64_t recordSize() const { return static_cast<int64_t>(slotWidth_) + 50; }
  int64_t recordOffset(int64_t n) const { return (n - first_) * recordSize() + headerSize(); }
  bool checkStorable(int32_t n, std::string* err) const;
  /// A record from its three field texts and the description fitted to w.
  void formRecord(std::string_view northText, std::string_view eastText,
                  std::string_view elevationText, const std::string& description,
                  std::string* record) const;
  /// Up to `count` bytes at `at` (fewer at the end of the file). A file
  /// opened for reading only is read ahead in large blocks, so that reading
  /// the records in order takes a few large reads.
  bool recordBytes(int64_t at, size_t count, std::string_view* bytes);

  /// How much a file opened for reading only is read at once.
  static constexpr size_t kReadAhead = 256 * 1024;
  /// Writes F and L; L names only records wholly on disk unless the records
  /// are flushed first (`flushFirst`) and all got there.
  bool writeHeaderFields(bool toDisk, bool flushFirst);

  PositionalFile file_;
  std::string error_;
  std::string fields_;  ///< writePoint's field texts, kept for their room
  std::string record_;  ///< writeRecord's record, kept for its room
  int width_ = 10;      ///< description width of the records
  int slotWidth_ = 10;  ///< the width the record positions follow
  int32_t first_ = 0;
  int32_t last_ = 0;
  int32_t namedLast_ = 0;  ///< L as the header on disk holds it
  int32_t next_ = 0;
  bool receiving_ = false;  ///< the header has been written: close() updates it
  bool firstPass_ = false;  ///< no pass has ended: F is written even while 0
  bool readOnly_ = false;   ///< opened by openForSending: nothing writes to it
  std::string readAhead_;   ///< bytes read at readAheadAt_
  int64_t readAheadAt_ = -1;
};

#endif  // FIXEDFILE_FIXED_RECORD_FILE_H_
