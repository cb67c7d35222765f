#include "platform/positional_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/fail.h"
#include "platform/write_all.h"

PositionalFile::~PositionalFile() { close(); }

bool PositionalFile::openExisting(const std::string& path, bool writable) {
  close();
  path_ = path;
  error_.clear();
  writeFailed_ = false;
  fd_ = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd_ < 0) {
    int e = errno;
    return failErrno(&error_, "Cannot open " + path_, e);
  }
  struct stat st;
  if (fstat(fd_, &st) != 0) {
    int e = errno;
    ::close(fd_);
    fd_ = -1;
    return failErrno(&error_, "Cannot read " + path_, e);
  }
  writable_ = writable;
  diskSize_ = st.st_size;
  return true;
}

bool PositionalFile::create(const std::string& path) {
  close();
  path_ = path;
  error_.clear();
  writeFailed_ = false;
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    int e = errno;
    return failErrno(&error_, "Cannot create " + path_, e);
  }
  writable_ = true;
  diskSize_ = 0;
  return true;
}

int64_t PositionalFile::size() const {
  return std::max(diskSize_, bufferOffset_ + static_cast<int64_t>(buffer_.size()));
}

bool PositionalFile::readAt(int64_t offset, size_t count, std::string* out) {
  out->clear();
  if (!error_.empty()) return false;
  if (fd_ < 0) return fail(&error_, "No file is open");
  if (!flush()) return false;
  if (offset < 0 || offset >= diskSize_) return true;
  count = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(count), diskSize_ - offset));
  out->resize(count);
  size_t done = 0;
  while (done < count) {
    ssize_t n = pread(fd_, &(*out)[done], count - done, offset + static_cast<int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int e = errno;
      out->clear();
      return failErrno(&error_, "Cannot read " + path_, e);
    }
    if (n == 0) break;  // the file shrank under us
    done += static_cast<size_t>(n);
  }
  out->resize(done);
  return true;
}

bool PositionalFile::writeAt(int64_t offset, const std::string& data) {
  if (!error_.empty()) return false;
  if (fd_ < 0) return fail(&error_, "No file is open");
  if (!writable_) return fail(&error_, "The file " + path_ + " is open for reading only");
  if (offset < 0) return fail(&error_, "Write before the start of " + path_);
  int64_t bufferEnd = bufferOffset_ + static_cast<int64_t>(buffer_.size());
  bool joins = !buffer_.empty() && offset >= bufferOffset_ && offset <= bufferEnd &&
               offset + static_cast<int64_t>(data.size()) - bufferOffset_ <=
                   static_cast<int64_t>(kBufferSize);
  if (!joins) {
    if (!flush()) return false;
    if (data.size() >= kBufferSize) return writeOut(offset, data.data(), data.size());
    bufferOffset_ = offset;
    if (buffer_.capacity() < kBufferSize) buffer_.reserve(kBufferSize);
  }
  size_t at = static_cast<size_t>(offset - bufferOffset_);
  if (at + data.size() > buffer_.size()) buffer_.resize(at + data.size());
  buffer_.replace(at, data.size(), data);
  return true;
}

bool PositionalFile::writeOut(int64_t offset, const char* data, size_t count) {
  if (!writeAllAt(fd_, data, count, static_cast<off_t>(offset), nullptr)) {
    int e = errno;
    writeFailed_ = true;
    // Part of the data may have reached the disk before the failure.
    struct stat st;
    if (fstat(fd_, &st) == 0) diskSize_ = st.st_size;
    return failErrno(&error_, "Cannot write to " + path_, e);
  }
  diskSize_ = std::max(diskSize_, offset + static_cast<int64_t>(count));
  return true;
}

bool PositionalFile::flush() {
  if (!error_.empty()) return false;
  if (buffer_.empty()) return true;
  bool ok = writeOut(bufferOffset_, buffer_.data(), buffer_.size());
  buffer_.clear();
  return ok;
}

bool PositionalFile::sync() {
  if (!flush()) return false;
  // A device that cannot be synced (EINVAL) has nothing to put on a disk.
  if (fd_ >= 0 && fdatasync(fd_) != 0 && errno != EINVAL) {
    int e = errno;
    writeFailed_ = true;
    return failErrno(&error_, "Cannot write to " + path_, e);
  }
  return true;
}

bool PositionalFile::writeThrough(int64_t offset, const std::string& data) {
  if (fd_ < 0 || !writable_ || offset < 0) {
    if (error_.empty()) fail(&error_, "Cannot write to " + path_);
    return false;
  }
  if (!writeAllAt(fd_, data.data(), data.size(), static_cast<off_t>(offset), nullptr)) {
    int e = errno;
    writeFailed_ = true;
    std::string reason;
    failErrno(&reason, "Cannot write to " + path_, e);
    if (error_.empty()) error_ = reason;
    return false;
  }
  diskSize_ = std::max(diskSize_, offset + static_cast<int64_t>(data.size()));
  return true;
}

bool PositionalFile::close() {
  if (fd_ < 0) return true;
  // After a failure nothing is buffered unless a write failed.
  bool ok = error_.empty() ? flush() : !writeFailed_;
  if (::close(fd_) != 0 && ok) {
    int e = errno;
    if (error_.empty()) failErrno(&error_, "Cannot close " + path_, e);
    ok = false;
  }
  fd_ = -1;
  writable_ = false;
  buffer_.clear();
  buffer_.shrink_to_fit();
  return ok;
}
