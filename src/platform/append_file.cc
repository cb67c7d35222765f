/*
 * Collects pieces in buffer_ and writes them out in one go, with pieceEnds_ marking where each
 * ends so that a failed write can be cut back to a whole piece. Once error_ is set, the object
 * refuses further text until create() clears it.
 */
#include "platform/append_file.h"

#include "platform/fail.h"

AppendFile::~AppendFile() { close(); }

bool AppendFile::create(const std::string& path) {
  close();
  path_ = path;
  error_.clear();
  written_ = 0;
  piecesHeld_ = 0;
  std::string reason;
  if (!file_->open(path, File::Mode::CreateNew, &reason))
    return fail(&error_, "Cannot create " + path + ": " + reason);
  return true;
}

bool AppendFile::append(const std::string& text) {
  if (!error_.empty()) return false;
  if (!file_->isOpen()) return fail(&error_, "No file is open");
  buffer_ += text;
  pieceEnds_.push_back(buffer_.size());
  if (buffer_.size() >= kBufferSize) return flush();
  return true;
}

// The first flush() must empty the buffer, both to keep the order and because the swap hands its
// contents to the caller; the second leaves it cleared, so *text comes back empty.
bool AppendFile::appendAtOnce(std::string* text) {
  bool open = flush() && (file_->isOpen() || fail(&error_, "No file is open"));
  if (!open) {
    text->clear();
    return false;
  }
  // The piece takes the buffer's place for one flush, and the buffer comes back.
  buffer_.swap(*text);
  pieceEnds_.push_back(buffer_.size());
  bool ok = flush();
  buffer_.swap(*text);
  return ok;
}

bool AppendFile::flush() {
  std::string reason;
  if (error_.empty() && !buffer_.empty() &&
      !file_->write(buffer_.data(), buffer_.size(), &reason)) {
    fail(&error_, "Cannot write to " + path_ + ": " + reason);
    // Cut a torn piece away: keep the pieces that reached the disk whole.
    int64_t size = 0;
    int64_t kept = written_;
    // Piece ends count from written_, the size before this write. With written_ 10, ends 4 and 9
    // and a file size of 16, 6 bytes arrived, so the file is cut to 14.
    if (file_->size(&size, nullptr) && size > written_) {
      int64_t arrived = size - written_;
      for (size_t end : pieceEnds_)
        if (static_cast<int64_t>(end) <= arrived) {
          kept = written_ + static_cast<int64_t>(end);
          ++piecesHeld_;
        }
    }
    file_->truncate(kept, nullptr);
    written_ = kept;
  } else if (error_.empty()) {
    written_ += static_cast<int64_t>(buffer_.size());
    piecesHeld_ += static_cast<int64_t>(pieceEnds_.size());
  }
  // The buffer is dropped after a failure too, so its text is not tried again.
  buffer_.clear();
  pieceEnds_.clear();
  return error_.empty();
}

bool AppendFile::sync() {
  if (!flush()) return false;
  std::string reason;
  if (file_->isOpen() && !file_->sync(&reason))
    return fail(&error_, "Cannot write to " + path_ + ": " + reason);
  return true;
}

bool AppendFile::close() {
  if (!file_->isOpen()) return true;
  bool ok = sync();
  std::string reason;
  // The file is closed even when sync() failed, but the earlier reason stays in error_.
  if (!file_->close(&reason) && ok) ok = fail(&error_, "Cannot close " + path_ + ": " + reason);
  return ok;
}
