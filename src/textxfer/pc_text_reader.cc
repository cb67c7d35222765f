#include "textxfer/pc_text_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fail.h"

PcTextReader::~PcTextReader() { close(); }

bool PcTextReader::open(const std::string& path, std::string* err) {
  close();
  ended_ = false;
  error_.clear();
  pos_ = len_ = 0;
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) return fail(err, std::strerror(errno));
  struct stat st;
  if (fstat(fd_, &st) != 0) {
    std::string reason = std::strerror(errno);
    close();
    return fail(err, reason);
  }
  if (!S_ISREG(st.st_mode)) {
    close();
    return fail(err, S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file");
  }
  // A regular file never blocks; reads wait as usual.
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  size_ = st.st_size;
  lfLineEnds_ = !textHoldsCr();
  if (lseek(fd_, 0, SEEK_SET) != 0) {
    std::string reason = std::strerror(errno);
    close();
    return fail(err, reason);
  }
  return true;
}

CrSearch searchCr(const char* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] == '\r') return CrSearch::kFound;
    if (bytes[i] == 26) return CrSearch::kTextEnded;
  }
  return CrSearch::kNotYet;
}

bool PcTextReader::textHoldsCr() {
  for (;;) {
    ssize_t n = read(fd_, buffer_, sizeof buffer_);
    if (n < 0 && errno == EINTR) continue;
    // A read error shows again when the lines are read.
    if (n <= 0) return false;
    CrSearch found = searchCr(buffer_, static_cast<size_t>(n));
    if (found != CrSearch::kNotYet) return found == CrSearch::kFound;
  }
}

void PcTextReader::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int PcTextReader::peekChar() {
  for (;;) {
    if (ended_) return -1;
    while (pos_ < len_) {
      if (buffer_[pos_] != '\0') {
        unsigned char c = buffer_[pos_];
        if (c == 26) {  // Ctrl-Z: the end of the file's text
          ended_ = true;
          return -1;
        }
        return c;
      }
      ++pos_;
    }
    if (fd_ < 0) {
      ended_ = true;
      return -1;
    }
    ssize_t n = read(fd_, buffer_, sizeof buffer_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) error_ = std::strerror(errno);
      ended_ = true;
      return -1;
    }
    pos_ = 0;
    len_ = static_cast<size_t>(n);
  }
}

int PcTextReader::nextChar() {
  int c = peekChar();
  if (c >= 0) ++pos_;
  return c;
}

bool PcTextReader::nextLine(std::string* line) {
  line->clear();
  bool any = false;
  bool afterLf = false;
  for (;;) {
    int c = nextChar();
    if (c < 0) return any;
    any = true;
    if (lfLineEnds_) {
      if (c == '\n') return true;
      line->push_back(static_cast<char>(c));
      continue;
    }
    if (c == '\r' && !afterLf) {
      if (peekChar() == '\n') nextChar();
      return true;
    }
    afterLf = c == '\n';
    line->push_back(static_cast<char>(c));
  }
}
