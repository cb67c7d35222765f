#include "platform/line_reader.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/fail.h"

namespace {

const size_t kBufferSize = 1 << 16;

}  // namespace

LineReader::~LineReader() { close(); }

bool LineReader::open(const std::string& path) {
  close();
  path_ = path;
  error_.clear();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    int e = errno;
    return failErrno(&error_, "Cannot open " + path, e);
  }
  struct stat st;
  size_ = fstat(fd_, &st) == 0 ? st.st_size : 0;
  buffer_.resize(kBufferSize);
  pos_ = len_ = 0;
  return true;
}

void LineReader::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pos_ = len_ = 0;
}

bool LineReader::fill() {
  if (pos_ < len_) return true;
  if (fd_ < 0 || !error_.empty()) return false;
  for (;;) {
    ssize_t n = ::read(fd_, &buffer_[0], buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int e = errno;
      return failErrno(&error_, "Cannot read " + path_, e);
    }
    pos_ = 0;
    len_ = static_cast<size_t>(n);
    return n > 0;
  }
}

bool LineReader::atEnd() { return !fill(); }

bool LineReader::readLine(std::string* line, std::string* lineEnd) {
  line->clear();
  if (lineEnd) lineEnd->clear();
  if (atEnd()) return false;
  while (fill()) {
    size_t start = pos_;
    while (pos_ < len_ && buffer_[pos_] != '\n' && buffer_[pos_] != '\r') ++pos_;
    if (line->size() < kMaxLine)
      line->append(buffer_, start, std::min(pos_ - start, kMaxLine - line->size()));
    if (pos_ < len_) {
      char end = buffer_[pos_++];
      // An LF right after a CR belongs to the same line end.
      bool crLf = end == '\r' && fill() && buffer_[pos_] == '\n';
      if (crLf) ++pos_;
      if (lineEnd) *lineEnd = crLf ? "\r\n" : std::string(1, end);
      return true;
    }
  }
  return error_.empty();
}

bool LineReader::rewind() {
  if (fd_ < 0 || !error_.empty()) return false;
  if (lseek(fd_, 0, SEEK_SET) != 0) {
    int e = errno;
    return failErrno(&error_, "Cannot read " + path_, e);
  }
  pos_ = len_ = 0;
  return true;
}
