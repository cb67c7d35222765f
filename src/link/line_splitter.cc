#include "link/line_splitter.h"

#include <algorithm>

void LineSplitter::add(const std::string& bytes) {
  if (bytes.empty()) return;
  if (cutting_) {
    // Only the line end of the line being cut is wanted from these.
    size_t lf = 0;
    if (!droppedCr_ || bytes[0] != '\n') {
      size_t cr = bytes.find("\r\n");
      if (cr == std::string::npos) {
        droppedCr_ = bytes.back() == '\r';
        return;
      }
      lf = cr + 1;
    }
    cutting_ = false;
    buffer_ += "\r\n";
    buffer_.append(bytes, lf + 1, std::string::npos);
    return;
  }
  // Characters already handed out make room first.
  if (head_ > 0 && head_ >= buffer_.size() / 2) {
    buffer_.erase(0, head_);
    scanned_ -= std::min(scanned_, head_);
    head_ = 0;
  }
  buffer_ += bytes;
}

bool LineSplitter::next(std::string* line) {
  size_t from = std::max(scanned_, head_);
  // hasLine() may have left scanned_ on the line's end.
  size_t end = from + 1 < buffer_.size() && buffer_[from] == '\r' && buffer_[from + 1] == '\n'
                   ? from
                   : buffer_.find("\r\n", from);
  if (end == std::string::npos) {
    // A CR at the end may yet be met by its LF.
    scanned_ = std::max(head_, buffer_.empty() ? 0 : buffer_.size() - 1);
    // A CR at the end counts only once it turns out not to end the line.
    size_t arrived = buffer_.size() - head_;
    if (arrived > 0 && buffer_.back() == '\r') --arrived;
    if (!cutting_ && arrived > longest_) startCutting();
    return false;
  }
  size_t length = end - head_;
  if (length > longest_) {
    length = longest_;
    ++cutLines_;  // the whole line arrived in one piece
  }
  line->assign(buffer_, head_, length);
  head_ = end + 2;
  scanned_ = head_;
  if (head_ == buffer_.size()) clear();
  return true;
}

bool LineSplitter::hasLine() {
  size_t end = buffer_.find("\r\n", std::max(scanned_, head_));
  if (end != std::string::npos) {
    scanned_ = end;  // next() finds it here without searching again
    return true;
  }
  // A CR at the end may yet be met by its LF.
  scanned_ = std::max(head_, buffer_.empty() ? 0 : buffer_.size() - 1);
  return false;
}

void LineSplitter::clear() {
  buffer_.clear();
  head_ = 0;
  scanned_ = 0;
  cutting_ = false;
  droppedCr_ = false;
}

void LineSplitter::startCutting() {
  droppedCr_ = buffer_.back() == '\r';
  buffer_.resize(head_ + longest_);
  scanned_ = buffer_.size() - 1;
  cutting_ = true;
  ++cutLines_;
}
