#include "textxfer/pc_text_writer.h"

#include "platform/clock.h"
#include "platform/fail.h"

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
  return file_.open(path, File::Mode::CreateNew, err);
}

bool PcTextWriter::close() {
  if (!file_.isOpen()) return error_.empty();
  flush();
  // The lines are on the disk itself, not only with the system, once the
  // transfer is over.
  std::string reason;
  if (!file_.sync(&reason) && error_.empty()) error_ = reason;
  if (!file_.close(&reason) && error_.empty()) error_ = reason;
  return error_.empty();
}

bool PcTextWriter::writeLine(const std::string& line) {
  if (!file_.isOpen() || !error_.empty()) return false;
  double now = clock_.monotonicSeconds();
  if (held_.empty()) heldSince_ = now;
  held_ += line;
  held_ += "\r\n";
  if (held_.size() >= kBlockBytes || now - heldSince_ >= kHoldSeconds) return flush();
  return true;
}

bool PcTextWriter::flush() {
  if (!file_.isOpen() || !error_.empty()) return false;
  if (held_.empty()) return true;
  if (!file_.write(held_.data(), held_.size(), &error_)) {
    // Keep the lines that reached the file whole, and no part of the next:
    // a received line never holds CR LF, so each CR LF ends one of them.
    int64_t reached = 0;
    size_t kept = 0;
    if (file_.size(&reached, nullptr) && reached >= written_ + 2) {
      size_t end = held_.rfind("\r\n", static_cast<size_t>(reached - written_) - 2);
      if (end != std::string::npos) kept = end + 2;
    }
    file_.truncate(written_ + static_cast<int64_t>(kept), nullptr);
    held_.clear();
    return false;
  }
  written_ += static_cast<int64_t>(held_.size());
  held_.clear();
  return true;
}
