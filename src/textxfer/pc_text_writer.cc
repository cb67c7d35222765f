#include "textxfer/pc_text_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/clock.h"
#include "platform/fail.h"
#include "platform/write_all.h"

namespace {

/// Held lines are written once this much has gathered.
const size_t kBlockBytes = 64 * 1024;
/// ... or once the oldest of them has waited this long.
const double kHoldSeconds = 1.0;

}  // namespace

PcTextWriter::~PcTextWriter() { close(); }

bool PcTextWriter::create(const std::string& path, std::string* err) {
  close();
  error_.clear();
  held_.clear();
  written_ = 0;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd_ < 0) return fail(err, std::strerror(errno));
  return true;
}

bool PcTextWriter::close() {
  if (fd_ < 0) return error_.empty();
  flush();
  // The lines are on the disk itself, not only with the system, once the
  // transfer is over; a device that cannot be synced (EINVAL) has no disk.
  if (fdatasync(fd_) != 0 && errno != EINVAL && error_.empty()) error_ = std::strerror(errno);
  if (::close(fd_) != 0 && error_.empty()) error_ = std::strerror(errno);
  fd_ = -1;
  return error_.empty();
}

bool PcTextWriter::writeLine(const std::string& line) {
  if (fd_ < 0 || !error_.empty()) return false;
  double now = clock_.monotonicSeconds();
  if (held_.empty()) heldSince_ = now;
  held_ += line;
  held_ += "\r\n";
  if (held_.size() >= kBlockBytes || now - heldSince_ >= kHoldSeconds) return flush();
  return true;
}

bool PcTextWriter::flush() {
  if (fd_ < 0 || !error_.empty()) return false;
  if (held_.empty()) return true;
  if (!writeAll(fd_, held_.data(), held_.size(), &error_)) {
    // Keep the lines that reached the file whole, and no part of the next:
    // a received line never holds CR LF, so each CR LF ends one of them.
    off_t reached = lseek(fd_, 0, SEEK_CUR);
    size_t kept = 0;
    if (reached >= written_ + 2) {
      size_t end = held_.rfind("\r\n", static_cast<size_t>(reached - written_) - 2);
      if (end != std::string::npos) kept = end + 2;
    }
    int ignored = ftruncate(fd_, written_ + static_cast<off_t>(kept));
    (void)ignored;
    held_.clear();
    return false;
  }
  written_ += static_cast<off_t>(held_.size());
  held_.clear();
  return true;
}
