#ifndef TEXTXFER_PC_TEXT_READER_H_
#define TEXTXFER_PC_TEXT_READER_H_

#include <cstdint>
#include <string>

#include "platform/file.h"

/// Reads a PC text file line by line, as the HP-71 upload wants it, with the
/// lines a text editor shows:
/// - a CR LF, a lone CR and a lone LF each end a line and are not part of
///   it; an LF CR is two line ends, with an empty line between;
/// - NUL characters are dropped before anything else looks at the text;
/// - the file ends at its physical end or at its first Ctrl-Z; a last line
///   without a line end is still a line.
/// Reads no more than the size the file had when it was opened, so a file
/// that grows meanwhile (a log still being written) gives no more text than
/// its size promised. Reads in blocks, so memory stays flat whatever the
/// file's size.
class PcTextReader {
 public:
  /// The kinds of line end, as bits of lineEnds().
  enum LineEnd { kCrLf = 1, kCr = 2, kLf = 4 };

  PcTextReader() = default;
  ~PcTextReader();
  PcTextReader(const PcTextReader&) = delete;
  PcTextReader& operator=(const PcTextReader&) = delete;

  /// Opens a regular file for reading. False with the system's reason in
  /// *err when it cannot.
  bool open(const std::string& path, std::string* err);
  void close();

  /// The file's length in bytes when it was opened, every byte counted.
  int64_t size() const { return size_; }
  /// How many of the file's bytes the lines read so far have taken, their
  /// line ends included.
  int64_t position() const {
    return consumed_ - static_cast<int64_t>(len_) + static_cast<int64_t>(pos_);
  }

  /// The next line, false at the end of the file or on a read error.
  bool nextLine(std::string* line);
  /// The system's reason when reading stopped on an error; "" otherwise.
  const std::string& error() const { return error_; }

  /// The kinds of line end met so far, LineEnd bits.
  int lineEnds() const { return lineEnds_; }
  /// Once nextLine() has returned false: whether the file's length differed
  /// from size() at the end, or its bytes ran out before it.
  bool changedWhileRead() const { return changed_; }
  /// Once nextLine() has returned false: the file's length then, -1 when
  /// it could not be told.
  int64_t sizeAtEnd() const { return sizeAtEnd_; }

 private:
  /// The next character with NULs dropped; -1 at the end.
  int nextChar();
  int peekChar();
  /// The text has ended: notes whether the file changed meanwhile.
  void end();

  File file_;
  int64_t size_ = 0;
  int64_t consumed_ = 0;  ///< bytes read from the file
  int64_t sizeAtEnd_ = -1;
  bool ended_ = false;
  bool changed_ = false;
  int lineEnds_ = 0;
  std::string error_;
  char buffer_[65536];
  size_t pos_ = 0;
  size_t len_ = 0;
};

#endif  // TEXTXFER_PC_TEXT_READER_H_
