#ifndef PLATFORM_LINE_READER_H_
#define PLATFORM_LINE_READER_H_

#include <cstdint>
#include <string>

#include "platform/file.h"

/// Reads a disk file line by line through a large buffer. A line ends at
/// CR LF, LF or a CR alone; the line end is not part of the line. A line
/// longer than kMaxLine keeps its first kMaxLine characters.
class LineReader {
 public:
  static constexpr size_t kMaxLine = 65536;

  LineReader() = default;
  /// Reads through `file` (which must outlive this) instead of a
  /// file of the system's.
  explicit LineReader(FileHandle* file) : file_(file) {}
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  ~LineReader();

  bool open(const std::string& path);
  void close();
  bool isOpen() const { return file_->isOpen(); }
  /// Length of the file in bytes when it was opened.
  int64_t size() const { return size_; }

  /// True when no character is left to read (or the file cannot be read).
  bool atEnd();
  /// Reads the next line; false at the end of the file or on a read failure
  /// (error() then keeps the reason, and every later read fails too).
  /// *lineEnd (when given) receives the line end as it stood: "\r\n", "\n",
  /// "\r", or "" at the end of the file.
  bool readLine(std::string* line, std::string* lineEnd = nullptr);
  /// Back to the first byte.
  bool rewind();

  const std::string& error() const { return error_; }

 private:
  /// Makes sure a character is buffered; false at the end or on failure.
  bool fill();
  /// Where the next `c` at or after pos_ lies in the buffer (len_ when
  /// none), kept in *next so that each byte is searched once.
  size_t nextOf(char c, size_t* next);

  static constexpr size_t kUnknown = static_cast<size_t>(-1);

  File systemFile_;
  FileHandle* file_ = &systemFile_;
  int64_t size_ = 0;
  std::string path_;
  std::string error_;
  std::string buffer_;
  size_t pos_ = 0;
  size_t len_ = 0;
  size_t nextCr_ = kUnknown;
  size_t nextLf_ = kUnknown;
};

#endif  // PLATFORM_LINE_READER_H_
