/*
 * Writes straight to a descriptor opened with O_APPEND, so every write lands at the file's current
 * end. A failed write leaves its reason in error_, which append checks before it touches the file
 * again.
 */
#include "sim/append_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fail.h"

AppendLog::~AppendLog() {
  if (fd_ >= 0) ::close(fd_);
}

bool AppendLog::open(const std::string& path, std::string* err) {
  path_ = path;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) return failErrno(err, path, errno);
  return true;
}

bool AppendLog::append(const char* bytes, size_t n) {
  if (!error_.empty()) return false;
  while (n > 0) {
    ssize_t written = ::write(fd_, bytes, n);
    if (written < 0 && errno == EINTR) continue;
    // A write that moves 0 bytes sets no errno, so EIO is reported and the loop ends.
    if (written <= 0) return failErrno(&error_, path_, written < 0 ? errno : EIO);
    bytes += written;
    n -= written;
  }
  return true;
}
