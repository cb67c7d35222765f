#ifndef TEXTXFER_PC_TEXT_READER_H_
#define TEXTXFER_PC_TEXT_READER_H_

#include <cstdint>
#include <string>

#include "platform/file.h"

/// Reads a PC text file line by line, as the HP-71 upload wants it:
/// - a CR ends a line and is not part of it; an LF directly after it is
///   skipped;
/// - an LF inside a line stays, and so does a CR directly after one or more
///   such LFs;
/// - NUL characters are dropped before anything else looks at the text;
/// - the file ends at its physical end or at its first Ctrl-Z; a last line
///   without a line end is still a line.
/// A file whose text (up to that end) holds no CR at all has LF line ends,
/// as text files on this system do: there each LF ends a line and is not
/// part of it, and everything else is read as above.
/// Reads in blocks, so memory stays flat whatever the file's size.
class PcTextReader {
 public:
  PcTextReader() = default;
  ~PcTextReader();
  PcTextReader(const PcTextReader&) = delete;
  PcTextReader& operator=(const PcTextReader&) = delete;

  /// Opens a regular file for reading. False with the system's reason in
  /// *err when it cannot.
  bool open(const std::string& path, std::string* err);
  void close();

  /// The file's length in bytes, every byte counted.
  int64_t size() const { return size_; }
  /// How many of the file's bytes the lines read so far have taken, their
  /// line ends included.
  int64_t position() const { return passed_ + static_cast<int64_t>(pos_); }
  /// Whether the lines end at LFs: the file's text holds no CR.
  bool lfLineEnds() const { return lfLineEnds_; }

  /// The next line, false at the end of the file or on a read error.
  bool nextLine(std::string* line);
  /// The system's reason when reading stopped on an error; "" otherwise.
  const std::string& error() const { return error_; }

 private:
  /// Whether the text from the reading position to its end holds a CR;
  /// moves the position.
  bool textHoldsCr();
  /// The next character with NULs dropped; -1 at the end.
  int nextChar();
  int peekChar();

  File file_;
  int64_t size_ = 0;
  bool ended_ = false;
  bool lfLineEnds_ = false;
  std::string error_;
  char buffer_[65536];
  size_t pos_ = 0;
  size_t len_ = 0;
  int64_t passed_ = 0;  ///< the bytes of the blocks before the one in buffer_
};

/// How far a look for a CR in a file's text got in one block of its bytes.
enum class CrSearch {
  kNotYet,     ///< no CR and the text goes on: look at the next block
  kFound,      ///< a CR before the text's end
  kTextEnded,  ///< a Ctrl-Z ends the text before any CR
};
CrSearch searchCr(const char* bytes, size_t size);

#endif  // TEXTXFER_PC_TEXT_READER_H_
