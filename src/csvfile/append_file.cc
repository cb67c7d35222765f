#include "csvfile/append_file.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

AppendFile::~AppendFile() { close(); }

bool AppendFile::create(const std::string& path) {
  close();
  path_ = path;
  error_.clear();
  failed_ = false;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    error_ = "Cannot create " + path + ": " + strerror(errno);
    return false;
  }
  return true;
}

bool AppendFile::append(const std::string& text) {
  if (fd_ < 0) {
    error_ = "No file is open";
    return false;
  }
  if (failed_) return false;
  buffer_ += text;
  if (buffer_.size() >= kBufferSize) return flush();
  return true;
}

bool AppendFile::flush() {
  size_t done = 0;
  while (!failed_ && done < buffer_.size()) {
    ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      failed_ = true;
      error_ = "Cannot write to " + path_ + ": " + strerror(errno);
    } else {
      done += static_cast<size_t>(n);
    }
  }
  buffer_.clear();
  return !failed_;
}

bool AppendFile::close() {
  if (fd_ < 0) return true;
  bool ok = flush();
  if (::close(fd_) != 0 && ok) {
    error_ = "Cannot close " + path_ + ": " + strerror(errno);
    ok = false;
  }
  fd_ = -1;
  return ok;
}
