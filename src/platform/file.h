#ifndef PLATFORM_FILE_H_
#define PLATFORM_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_handle.h"

/// An open file of the PC, through the system's handle. The file is closed
/// at the end. The implementation is the system's (posix/posix_file.cc, win32/win32_file.cc).
class File : public FileHandle {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() override;

  bool open(const std::string& path, Mode mode, std::string* err) override;
  bool isOpen() const override { return handle_ != -1; }
  bool read(char* data, size_t size, size_t* got, std::string* err) override;
  bool readAt(int64_t offset, char* data, size_t size, size_t* got, std::string* err) override;
  bool write(const char* data, size_t size, std::string* err) override;
  bool writeAt(int64_t offset, const char* data, size_t size, std::string* err) override;
  bool rewind(std::string* err) override;
  bool size(int64_t* bytes, std::string* err) const override;
  bool truncate(int64_t bytes, std::string* err) override;
  bool sync(std::string* err) override;
  void startWriteBack(int64_t offset, int64_t size) override;
  bool close(std::string* err) override;

 private:
  intptr_t handle_ = -1;
};

#endif  // PLATFORM_FILE_H_
