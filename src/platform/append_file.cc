#include "platform/append_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fail.h"
#include "platform/write_all.h"

AppendFile::~AppendFile() { close(); }

bool AppendFile::create(const std::string& path) {
  close();
  path_ = path;
  error_.clear();
  written_ = 0;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    int e = errno;
    return failErrno(&error_, "Cannot create " + path, e);
  }
  return true;
}

bool AppendFile::append(const std::string& text) {
  if (!error_.empty()) return false;
  if (fd_ < 0) return fail(&error_, "No file is open");
  buffer_ += text;
  pieceEnds_.push_back(buffer_.size());
  if (buffer_.size() >= kBufferSize) return flush();
  return true;
}

bool AppendFile::flush() {
  std::string reason;
  if (error_.empty() && !buffer_.empty() &&
      !writeAll(fd_, buffer_.data(), buffer_.size(), &reason)) {
    fail(&error_, "Cannot write to " + path_ + ": " + reason);
    // Cut a torn piece away: keep the pieces that reached the disk whole.
    struct stat st;
    int64_t kept = written_;
    if (fstat(fd_, &st) == 0 && st.st_size > written_) {
      int64_t arrived = st.st_size - written_;
      for (size_t end : pieceEnds_)
        if (static_cast<int64_t>(end) <= arrived) kept = written_ + static_cast<int64_t>(end);
    }
    int ignored = ftruncate(fd_, static_cast<off_t>(kept));
    (void)ignored;
    written_ = kept;
  } else if (error_.empty()) {
    written_ += static_cast<int64_t>(buffer_.size());
  }
  buffer_.clear();
  pieceEnds_.clear();
  return error_.empty();
}

bool AppendFile::sync() {
  if (!flush()) return false;
  // A device that cannot be synced (EINVAL) has nothing to put on a disk.
  if (fd_ >= 0 && fdatasync(fd_) != 0 && errno != EINVAL) {
    int e = errno;
    return failErrno(&error_, "Cannot write to " + path_, e);
  }
  return true;
}

bool AppendFile::close() {
  if (fd_ < 0) return true;
  bool ok = sync();
  if (::close(fd_) != 0 && ok) {
    int e = errno;
    ok = failErrno(&error_, "Cannot close " + path_, e);
  }
  fd_ = -1;
  return ok;
}
