#include "csvfile/append_file.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include "platform/write_all.h"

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
  std::string reason;
  if (!failed_ && !writeAll(fd_, buffer_.data(), buffer_.size(), &reason)) {
    failed_ = true;
    error_ = "Cannot write to " + path_ + ": " + reason;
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
