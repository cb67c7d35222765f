#include "textxfer/pc_text_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fail.h"
#include "platform/write_all.h"

PcTextWriter::~PcTextWriter() { close(); }

bool PcTextWriter::create(const std::string& path, std::string* err) {
  close();
  error_.clear();
  written_ = 0;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd_ < 0) return fail(err, std::strerror(errno));
  return true;
}

void PcTextWriter::close() {
  if (fd_ < 0) return;
  // The lines are on the disk itself, not only with the system, once the
  // transfer is over.
  int ignored = fdatasync(fd_);
  (void)ignored;
  ::close(fd_);
  fd_ = -1;
}

bool PcTextWriter::writeLine(const std::string& line) {
  if (fd_ < 0 || !error_.empty()) return false;
  out_.assign(line);
  out_ += "\r\n";
  if (!writeAll(fd_, out_.data(), out_.size(), &error_)) {
    // Leave no part of a line behind.
    int ignored = ftruncate(fd_, written_);
    (void)ignored;
    return false;
  }
  written_ += static_cast<off_t>(out_.size());
  return true;
}
