#ifndef TEXTXFER_PC_TEXT_WRITER_H_
#define TEXTXFER_PC_TEXT_WRITER_H_

#include <sys/types.h>

#include <string>

/// A new PC text file, written through: each line reaches the file system
/// before writeLine returns, so that whatever ends the program keeps every
/// line written so far. After the first failed write nothing more is
/// written, so the file holds a clean run of whole lines; error() keeps the
/// reason.
class PcTextWriter {
 public:
  PcTextWriter() = default;
  ~PcTextWriter();
  PcTextWriter(const PcTextWriter&) = delete;
  PcTextWriter& operator=(const PcTextWriter&) = delete;

  /// Creates the file empty; never replaces or follows anything already at
  /// `path`. False with the system's reason in *err when it cannot.
  bool create(const std::string& path, std::string* err);
  /// Has the system put the file on the disk, then closes it.
  void close();

  /// Writes the line, then CR LF. False when the line was not written.
  bool writeLine(const std::string& line);
  /// The system's reason for the first failed write; "" while all went well.
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
  std::string out_;
  off_t written_ = 0;
};

#endif  // TEXTXFER_PC_TEXT_WRITER_H_
