/*
 * Gathers neighbouring writes in one buffer and hands them to the file handle as a block. writeAt
 * fills the buffer and flush empties it through writeOut, which also takes large writes directly.
 * While no error is set, readAt, sync and close flush first, so the handle has the buffered bytes
 * before they use it. A reason in error_ blocks reading, writing and flushing until openExisting
 * or create clears it; writeThrough and close still run.
 */
#include "platform/positional_file.h"

#include <algorithm>

#include "platform/fail.h"

PositionalFile::~PositionalFile() { close(); }

bool PositionalFile::openExisting(const std::string& path, bool writable) {
  close();
  path_ = path;
  error_.clear();
  writeFailed_ = false;
  std::string reason;
  if (!file_->open(path, writable ? File::Mode::ReadWrite : File::Mode::Read, &reason))
    return fail(&error_, "Cannot open " + path_ + ": " + reason);
  if (!file_->size(&diskSize_, &reason)) {
    file_->close(nullptr);
    return fail(&error_, "Cannot read " + path_ + ": " + reason);
  }
  writable_ = writable;
  return true;
}

bool PositionalFile::create(const std::string& path) {
  close();
  path_ = path;
  error_.clear();
  writeFailed_ = false;
  std::string reason;
  if (!file_->open(path, File::Mode::CreateNew, &reason))
    return fail(&error_, "Cannot create " + path_ + ": " + reason);
  writable_ = true;
  diskSize_ = 0;
  return true;
}

int64_t PositionalFile::size() const {
  return std::max(diskSize_, bufferOffset_ + static_cast<int64_t>(buffer_.size()));
}

bool PositionalFile::readAt(int64_t offset, size_t count, std::string* out) {
  out->clear();
  if (!error_.empty()) return false;
  if (!file_->isOpen()) return fail(&error_, "No file is open");
  // Bytes are read from the handle only, so buffered ones must go there first. This also brings
  // diskSize_ up to date for the range checks below: with 12 bytes, a read of 100 at offset 4 is
  // cut to 8.
  if (!flush()) return false;
  if (offset < 0 || offset >= diskSize_) return true;
  count = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(count), diskSize_ - offset));
  out->resize(count);
  size_t done = 0;
  while (done < count) {
    size_t n = 0;
    std::string reason;
    if (!file_->readAt(offset + static_cast<int64_t>(done), &(*out)[done], count - done, &n,
                       &reason)) {
      out->clear();
      return fail(&error_, "Cannot read " + path_ + ": " + reason);
    }
    if (n == 0) break;  // the file shrank under us
    done += n;
  }
  out->resize(done);
  return true;
}

bool PositionalFile::writeAt(int64_t offset, const std::string& data) {
  if (!error_.empty()) return false;
  if (!file_->isOpen()) return fail(&error_, "No file is open");
  if (!writable_) return fail(&error_, "The file " + path_ + " is open for reading only");
  if (offset < 0) return fail(&error_, "Write before the start of " + path_);
  int64_t bufferEnd = bufferOffset_ + static_cast<int64_t>(buffer_.size());
  // A write joins when it starts inside the buffer or right at its end and the result fits
  // kBufferSize. With 11 bytes buffered from offset 0, a write at 11 joins; one at 12 would leave
  // a gap, so it starts a new buffer.
  bool joins = !buffer_.empty() && offset >= bufferOffset_ && offset <= bufferEnd &&
               offset + static_cast<int64_t>(data.size()) - bufferOffset_ <=
                   static_cast<int64_t>(kBufferSize);
  if (!joins) {
    // Older bytes go out before the new ones, so where the two overlap the later write wins.
    if (!flush()) return false;
    if (data.size() >= kBufferSize) return writeOut(offset, data.data(), data.size());
    bufferOffset_ = offset;
    if (buffer_.capacity() < kBufferSize) buffer_.reserve(kBufferSize);
  }
  size_t at = static_cast<size_t>(offset - bufferOffset_);
  if (at + data.size() > buffer_.size()) buffer_.resize(at + data.size());
  buffer_.replace(at, data.size(), data);
  return true;
}

bool PositionalFile::writeOut(int64_t offset, const char* data, size_t count) {
  std::string reason;
  if (!file_->writeAt(offset, data, count, &reason)) {
    writeFailed_ = true;
    // Part of the data may have reached the disk before the failure.
    file_->size(&diskSize_, nullptr);
    return fail(&error_, "Cannot write to " + path_ + ": " + reason);
  }
  diskSize_ = std::max(diskSize_, offset + static_cast<int64_t>(count));
  return true;
}

bool PositionalFile::flush() {
  if (!error_.empty()) return false;
  if (buffer_.empty()) return true;
  bool ok = writeOut(bufferOffset_, buffer_.data(), buffer_.size());
  // Emptied after a failure too: the block is not tried again, and error_ holds back further
  // buffered writes.
  buffer_.clear();
  return ok;
}

bool PositionalFile::sync() {
  if (!flush()) return false;
  std::string reason;
  if (file_->isOpen() && !file_->sync(&reason)) {
    writeFailed_ = true;
    return fail(&error_, "Cannot write to " + path_ + ": " + reason);
  }
  return true;
}

// Leaves the buffer alone, so buffered bytes in the same range would overwrite this data at the
// next flush.
bool PositionalFile::writeThrough(int64_t offset, const std::string& data) {
  if (!file_->isOpen() || !writable_ || offset < 0) {
    if (error_.empty()) fail(&error_, "Cannot write to " + path_);
    return false;
  }
  std::string reason;
  if (!file_->writeAt(offset, data.data(), data.size(), &reason)) {
    writeFailed_ = true;
    if (error_.empty()) fail(&error_, "Cannot write to " + path_ + ": " + reason);
    return false;
  }
  diskSize_ = std::max(diskSize_, offset + static_cast<int64_t>(data.size()));
  return true;
}

bool PositionalFile::close() {
  if (!file_->isOpen()) return true;
  // After a failure nothing is buffered unless a write failed.
  bool ok = error_.empty() ? flush() : !writeFailed_;
  std::string reason;
  // The handle's close stands left of the && so that it runs even when ok is already false.
  if (!file_->close(&reason) && ok) {
    if (error_.empty()) fail(&error_, "Cannot close " + path_ + ": " + reason);
    ok = false;
  }
  writable_ = false;
  buffer_.clear();
  buffer_.shrink_to_fit();
  return ok;
}
