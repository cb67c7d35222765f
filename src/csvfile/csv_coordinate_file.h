#ifndef CSVFILE_CSV_COORDINATE_FILE_H_
#define CSVFILE_CSV_COORDINATE_FILE_H_

#include <cstdint>
#include <string>

#include "csvfile/append_file.h"
#include "csvfile/csv_line.h"
#include "csvfile/line_reader.h"

/// Field 1 of a line: its text and its value rounded to a 32-bit integer
/// (0 when it does not begin with a number).
struct CsvPointNumber {
  std::string text;
  int32_t value = 0;
};

/// A comma-separated coordinate file, one line per point, read and written
/// strictly in sequence. Lines are read one at a time (see parseCsvLine); a
/// line end always ends the line. Written lines end in CR LF.
///
/// Operations that can fail return false and keep the first failure's reason
/// in error(); after it every operation but close() fails, until the next
/// open or create. Written text is buffered; it reaches the disk at flush(),
/// close() and when the object is destroyed.
class CsvCoordinateFile {
 public:
  /// Opens an existing file for reading.
  bool openForSending(const std::string& path);
  /// Reads the whole file: lo is the number of the first line, lowered and
  /// raised by later lines with numbers above 0. lo = 0 means the file holds
  /// no usable point. Leaves the reading position at the end.
  bool scanRange(int32_t* lo, int32_t* hi);
  bool rewind();
  /// True when no line is left to read.
  bool atEnd();
  /// Reads the next line and gives its field 1; false at the end.
  bool readPointNumber(CsvPointNumber* number);
  /// Drops the rest of the line whose number was read.
  void skipRestOfLine();
  /// The fields of the line whose number was read (field 1 included), the
  /// description being the rest of the line.
  bool readPointFields(PointTexts* fields);

  /// Creates a new file; fails when the file already exists.
  bool createForReceiving(const std::string& path);
  /// Appends the text and ",".
  bool writeField(const std::string& text);
  /// Appends the text and CR LF; a text that is the single ESC character is
  /// written as an empty text.
  bool endLine(const std::string& text);

  bool flush();
  /// Closes the file; false when written text was lost (error() says why).
  bool close();
  const std::string& error() const { return error_; }

 private:
  LineReader reader_;
  AppendFile writer_;
  PointTexts current_;
  bool haveLine_ = false;
  std::string error_;
};

#endif  // CSVFILE_CSV_COORDINATE_FILE_H_
