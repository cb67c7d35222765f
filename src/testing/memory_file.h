#ifndef TESTING_MEMORY_FILE_H_
#define TESTING_MEMORY_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_handle.h"

/// FileHandle test double: a file held in `bytes`, on a disk with room for
/// `capacity` bytes. A write takes what fits and then fails with "No space
/// left on device", as a full disk does; with `failSync` set, sync() fails
/// with "Input/output error". Opening for reading keeps `bytes`; CreateNew
/// empties them.
class MemoryFile : public FileHandle {
 public:
  bool open(const std::string& path, Mode mode, std::string* err) override;
  bool isOpen() const override { return open_; }
  bool read(char* data, size_t size, size_t* got, std::string* err) override;
  bool readAt(int64_t offset, char* data, size_t size, size_t* got, std::string* err) override;
  bool write(const char* data, size_t size, std::string* err) override;
  bool writeAt(int64_t offset, const char* data, size_t size, std::string* err) override;
  bool rewind(std::string* err) override;
  bool size(int64_t* bytes, std::string* err) const override;
  bool truncate(int64_t bytes, std::string* err) override;
  bool sync(std::string* err) override;
  /// Keeps the end of the range, in writtenBackTo.
  void startWriteBack(int64_t offset, int64_t size) override { writtenBackTo = offset + size; }
  bool close(std::string* err) override;

  std::string bytes;
  size_t capacity = SIZE_MAX;
  bool failSync = false;
  /// The path of the last open.
  std::string path;
  int syncs = 0;
  /// Where the last range that startWriteBack() was asked for ends.
  int64_t writtenBackTo = 0;

 private:
  bool open_ = false;
  size_t position_ = 0;
};

#endif  // TESTING_MEMORY_FILE_H_
