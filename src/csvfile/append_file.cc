/*
 * Collects text in memory and writes it to a newly created file in larger pieces. The first error
 * is kept and stops further appends until the next create.
 */
#include "csvfile/append_file.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/fail.h"
#include "platform/write_all.h"

AppendFile::~AppendFile() { close(); }

bool AppendFile::create(const std::string& path) {
  close();
  path_ = path;
  error_.clear();
  // O_EXCL makes this fail if the path exists, so no file is overwritten.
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
  if (buffer_.size() >= kBufferSize) return flush();
  return true;
}

bool AppendFile::flush() {
  std::string reason;
  if (error_.empty() && !writeAll(fd_, buffer_.data(), buffer_.size(), &reason)) {
    fail(&error_, "Cannot write to " + path_ + ": " + reason);
  }
  // Cleared after a failure too, so the same text is never written twice.
  buffer_.clear();
  return error_.empty();
}

bool AppendFile::close() {
  if (fd_ < 0) return true;
  bool ok = flush();
  // The descriptor is closed even if the flush failed, but the flush's error is kept.
  if (::close(fd_) != 0 && ok) {
    int e = errno;
    ok = failErrno(&error_, "Cannot close " + path_, e);
  }
  fd_ = -1;
  return ok;
}
