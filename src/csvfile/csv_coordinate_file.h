#ifndef CSVFILE_CSV_COORDINATE_FILE_H_
#define CSVFILE_CSV_COORDINATE_FILE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "csvfile/csv_line.h"
#include "csvfile/csv_number.h"
#include "platform/append_file.h"
#include "platform/line_reader.h"

/// Field 1 of a line: its text, what it is as a point number, and its
/// value: the point number, or for a text that is none the number it
/// begins with, rounded to a 32-bit integer (0 when it begins with none).
struct CsvPointNumber {
  std::string text;
  int32_t value = 0;
  PointNumberKind kind = PointNumberKind::kEmpty;
  /// The line holds nothing but blanks and tabs.
  bool lineEmpty = false;
};

/// Numbers that follow each other in a file, first to last by one.
struct CsvNumberRun {
  int32_t first = 0;
  int32_t last = 0;
};

/// The coordinate of a point line, "north", "east" or "elevation", that the
/// HP-71 would not read as the number the file means (readsAsNumber);
/// nullptr when each reads as one. An empty elevation is none. *text (when
/// given) points to that coordinate's text.
const char* fieldNotANumber(const PointTexts& fields, const std::string** text = nullptr);

/// A comma-separated coordinate file, one line per point, read and written
/// strictly in sequence. Lines are read one at a time (see parseCsvLine);
/// every line end ends a line, also after an opening quote, and a UTF-8
/// byte-order mark before the first line is passed over. Every written line
/// is one line of the file, ending in CR LF: a line end inside a received
/// text is written as a blank, and each field is in quotes only where it
/// needs them (csvField).
///
/// Operations that can fail return false and keep the first failure's reason
/// in error(); after it every operation but close() fails, until the next
/// open or create. A point's line is written whole; written lines are
/// buffered and reach the system at flush(), sync(), close() and when the
/// object is destroyed. After a failed write the file
/// ends with its last whole line.
class CsvCoordinateFile {
 public:
  /// Opens an existing file for reading.
  bool openForSending(const std::string& path);
  /// Reads the whole file: lo and hi are the lowest and highest point number
  /// of its lines (PointNumberKind::kPoint); lo = 0 means the file holds no
  /// usable point.
  /// *firstLineNotPoint (when given) says whether the first line's number
  /// is not one (a header row). *sendable (when given) gets the numbers of
  /// the lines that can go out as points (a point number, its four commas,
  /// numbers where fieldNotANumber looks for them) in file order, as runs.
  /// Leaves the reading position at the end.
  bool scanRange(int32_t* lo, int32_t* hi, bool* firstLineNotPoint = nullptr,
                 std::vector<CsvNumberRun>* sendable = nullptr);
  bool rewind();
  /// True when no line is left to read.
  bool atEnd();
  /// Reads the next line and gives its field 1; false at the end.
  bool readPointNumber(CsvPointNumber* number);
  /// Drops the rest of the line whose number was read.
  void skipRestOfLine();
  /// The fields of the line whose number was read (field 1 included), the
  /// description being the rest of the line. False, with empty fields, when
  /// the line has fewer than four commas.
  bool readPointFields(PointTexts* fields);
  /// Reads the next line as readPointNumber() and readPointFields() read
  /// it, in one: its field 1, and its fields into *fields; *complete says
  /// whether the line has its four commas (the fields are then those
  /// readPointFields() gives; otherwise they are as far as the line goes).
  /// False at the end.
  bool readPoint(CsvPointNumber* number, PointTexts* fields, bool* complete);
  /// The line number in the file (from 1) of the line last read.
  int64_t lineNumber() const { return lineNumber_; }

  /// Creates a new file; fails when the file already exists.
  bool createForReceiving(const std::string& path);
  /// Writes one point's line: the number, north, east and elevation texts
  /// and the description, each as given but that a line end in a text
  /// becomes a blank. (The HP-71's ESC for an empty description is read as
  /// one by PointLines, before a point gets here.)
  bool writePoint(const PointTexts& point);

  /// The line writePoint() writes for `point`, its line end left out.
  static std::string pointLine(const PointTexts& point);
  /// For reading back what has been written (after flush()): opens the
  /// file being written for reading, from the line written after the first
  /// `skip` ones. A failure here (the reason in *err) leaves the writing
  /// as it was.
  bool openWritten(int64_t skip, std::string* err);
  /// The next written line, its line end left out; false after the last
  /// one, or when reading failed (the reason in *err, else "").
  bool readWritten(std::string* line, std::string* err);

  bool flush();
  /// Flushes and has the system put the file on the disk.
  bool sync();
  /// Closes the file; false when written text was lost (error() says why).
  bool close();
  const std::string& error() const { return error_; }
  /// How many of the points written since createForReceiving() the file
  /// holds: after a failed write, the lines before the torn one.
  int64_t pointsHeld() const { return writer_.piecesHeld(); }

 private:
  /// Reads one line of the file.
  bool readRecord(std::string* record);
  /// Reads the next line, its fields into *fields.
  bool readLineInto(CsvPointNumber* number, PointTexts* fields, bool* complete);

  LineReader reader_;
  AppendFile writer_;
  std::string writtenPath_;  ///< the file createForReceiving() made
  PointTexts current_;
  bool haveLine_ = false;
  bool complete_ = false;
  int64_t lineNumber_ = 0;  ///< the line last read, from 1
  std::string line_;        ///< room for the line being written, kept for its capacity
  std::string lineRead_;    ///< room for the line being read, kept for its capacity
  std::string error_;
};

#endif  // CSVFILE_CSV_COORDINATE_FILE_H_
