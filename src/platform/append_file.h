#ifndef PLATFORM_APPEND_FILE_H_
#define PLATFORM_APPEND_FILE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"

/// A new disk file written from start to end through a buffer, in pieces
/// (whole lines, say) given to append(). Failures are reported by a false
/// result; error() keeps the first one's reason (the file name and the
/// system's text), and nothing is written after it. A write that fails part
/// way leaves the file cut back to the end of the last piece that reached
/// the disk whole, so that no torn line remains.
class AppendFile {
 public:
  AppendFile() = default;
  /// Writes through `file` (which must outlive this) instead of a
  /// file of the system's.
  explicit AppendFile(FileHandle* file) : file_(file) {}
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;
  /// Writes out what is buffered and closes; never throws.
  ~AppendFile();

  /// Creates the file; fails when it already exists.
  bool create(const std::string& path);
  bool isOpen() const { return file_->isOpen(); }
  /// Adds one piece.
  bool append(const std::string& text);
  /// Adds *text as one piece and hands it to the system at once, after what
  /// is buffered: for pieces as large as the buffer, which copying into it
  /// would only slow down. *text is left empty, its room kept.
  bool appendAtOnce(std::string* text);
  /// Hands what is buffered to the system.
  bool flush();
  /// Flushes and has the system put the file on the disk.
  bool sync();
  /// Syncs and closes.
  bool close();

  const std::string& error() const { return error_; }
  /// How many of the pieces given since create() the system holds whole:
  /// what the file holds, a failed write's torn piece and anything after it
  /// left out. Buffered pieces count once flushed.
  int64_t piecesHeld() const { return piecesHeld_; }

 private:
  static constexpr size_t kBufferSize = 1 << 16;

  File systemFile_;
  FileHandle* file_ = &systemFile_;
  int64_t written_ = 0;  ///< bytes the system holds
  int64_t piecesHeld_ = 0;
  std::string path_;
  std::string error_;
  std::string buffer_;
  std::vector<size_t> pieceEnds_;  ///< where each buffered piece ends in buffer_
};

#endif  // PLATFORM_APPEND_FILE_H_
