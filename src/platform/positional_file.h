#ifndef PLATFORM_POSITIONAL_FILE_H_
#define PLATFORM_POSITIONAL_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file.h"

/// A disk file read and written at byte offsets (counted from 0), with one
/// write buffer so that a run of neighbouring writes becomes a few large
/// writes. Reads see everything written before them. Failures are reported
/// by a false result; error() keeps the first one's reason (the file name
/// and the system's text), and every later operation but close() fails too
/// until the next open or create.
class PositionalFile {
 public:
  PositionalFile() = default;
  /// Reads and writes through `file` (which must outlive this) instead of a
  /// file of the system's.
  explicit PositionalFile(FileHandle* file) : file_(file) {}
  PositionalFile(const PositionalFile&) = delete;
  PositionalFile& operator=(const PositionalFile&) = delete;
  /// Writes out what is buffered and closes; never throws.
  ~PositionalFile();

  /// Opens an existing file, for reading only or for reading and writing.
  bool openExisting(const std::string& path, bool writable);
  /// Creates a new empty file for reading and writing; fails when the file
  /// already exists.
  bool create(const std::string& path);
  bool isOpen() const { return file_->isOpen(); }

  /// Reads up to `count` bytes at `offset`; fewer at the end of the file,
  /// none beyond it.
  bool readAt(int64_t offset, size_t count, std::string* out);
  bool writeAt(int64_t offset, const std::string& data);
  /// Length of the file including what is still buffered.
  int64_t size() const;
  /// Length of the file as the system holds it; after a failed write, what
  /// the system kept of it.
  int64_t diskSize() const { return diskSize_; }

  /// Hands everything buffered to the system.
  bool flush();
  /// Asks the system to start putting what it holds of the file on the
  /// disk, without waiting (FileHandle::startWriteBack).
  void startWriteBack() { file_->startWriteBack(0, diskSize_); }
  /// Flushes and makes the system put the data on the disk itself.
  bool sync();
  /// Writes `data` at `offset` at once, past the buffer, also after an
  /// earlier write failure: for a file's own index, brought in line with
  /// what did reach the disk. The range must not be buffered. False when
  /// this write fails (error() keeps the first failure).
  bool writeThrough(int64_t offset, const std::string& data);
  /// Flushes and closes; false when written data was lost: a write failed,
  /// now or earlier, or closing failed. True when nothing was open.
  bool close();

  const std::string& error() const { return error_; }

  /// How much is written at most in one go: 64 KB, a thousand records.
  static constexpr size_t kBufferSize = 64 * 1024;

 private:
  bool writeOut(int64_t offset, const char* data, size_t count);

  File systemFile_;
  FileHandle* file_ = &systemFile_;
  bool writable_ = false;
  bool writeFailed_ = false;  ///< data handed to writeAt did not reach the disk
  std::string path_;
  std::string error_;
  int64_t diskSize_ = 0;
  int64_t bufferOffset_ = 0;
  std::string buffer_;
};

#endif  // PLATFORM_POSITIONAL_FILE_H_
