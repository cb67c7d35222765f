#ifndef TEXTXFER_PC_TEXT_WRITER_H_
#define TEXTXFER_PC_TEXT_WRITER_H_

#include <cstdint>
#include <string>

#include "platform/file.h"

struct Clock;

/// A new PC text file, written in blocks of whole lines: lines are held until
/// 64 KB have gathered or the oldest of them has waited a second, until
/// flush() (the caller flushes before every wait), and at close. After the
/// first failed write nothing more is written and the file is cut back to its
/// last complete line, so it holds a clean run of whole lines; error() keeps
/// the reason.
class PcTextWriter {
 public:
  explicit PcTextWriter(Clock& clock) : clock_(clock) {}
  ~PcTextWriter();
  PcTextWriter(const PcTextWriter&) = delete;
  PcTextWriter& operator=(const PcTextWriter&) = delete;

  /// Creates the file empty; never replaces or follows anything already at
  /// `path`. False with the system's reason in *err when it cannot.
  bool create(const std::string& path, std::string* err);
  /// Writes the held lines, has the system put the file on the disk, then
  /// closes it. False when any of it failed (or a write had failed before);
  /// error() then says why.
  bool close();

  /// Adds the line, then CR LF. False once a write has failed.
  bool writeLine(const std::string& line);
  /// Writes the held lines now. False once a write has failed.
  bool flush();
  /// The system's reason for the first failed write; "" while all went well.
  const std::string& error() const { return error_; }

 private:
  Clock& clock_;
  File file_;
  std::string error_;
  std::string held_;      ///< whole lines not yet written
  double heldSince_ = 0;  ///< when the oldest held line came
  int64_t written_ = 0;   ///< bytes in the file, all of them whole lines
};

#endif  // TEXTXFER_PC_TEXT_WRITER_H_
