#include "textxfer/pc_text_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

PcTextWriter::~PcTextWriter() { close(); }

std::string PcTextWriter::create(const std::string& path) {
  close();
  error_.clear();
  written_ = 0;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd_ < 0) return std::strerror(errno);
  return "";
}

void PcTextWriter::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void PcTextWriter::writeLine(const std::string& line) {
  if (fd_ < 0 || !error_.empty()) return;
  out_.assign(line);
  out_ += "\r\n";
  size_t done = 0;
  while (done < out_.size()) {
    ssize_t n = ::write(fd_, out_.data() + done, out_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error_ = std::strerror(errno);
      // Leave no part of a line behind.
      if (done > 0) {
        int ignored = ftruncate(fd_, written_);
        (void)ignored;
      }
      return;
    }
    done += static_cast<size_t>(n);
  }
  written_ += static_cast<off_t>(done);
}
