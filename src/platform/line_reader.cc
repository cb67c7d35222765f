/*
 * Cuts a file into lines out of a 64 KiB buffer that fill() loads again once pos_ reaches len_.
 * readLine() stops at the nearer of the next CR and LF, whose places nextOf() remembers between
 * calls, so each new load resets them. The first failure stays in error_ and stops further reads
 * until open() is called again.
 */
#include "platform/line_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/fail.h"

namespace {

const size_t kBufferSize = 1 << 16;

}  // namespace

LineReader::~LineReader() { close(); }

bool LineReader::open(const std::string& path) {
  close();
  path_ = path;
  error_.clear();
  std::string reason;
  if (!file_->open(path, File::Mode::Read, &reason))
    return fail(&error_, "Cannot open " + path + ": " + reason);
  if (!file_->size(&size_, nullptr)) size_ = 0;
  buffer_.resize(kBufferSize);
  pos_ = len_ = 0;
  nextCr_ = nextLf_ = kUnknown;
  return true;
}

void LineReader::close() {
  file_->close(nullptr);
  pos_ = len_ = 0;
}

bool LineReader::fill() {
  if (pos_ < len_) return true;
  if (!file_->isOpen() || !error_.empty()) return false;
  std::string reason;
  size_t got = 0;
  if (!file_->read(&buffer_[0], buffer_.size(), &got, &reason))
    return fail(&error_, "Cannot read " + path_ + ": " + reason);
  pos_ = 0;
  len_ = got;
  nextCr_ = nextLf_ = kUnknown;
  return got > 0;
}

size_t LineReader::nextOf(char c, size_t* next) {
  // A place behind pos_ is searched again, while len_ stands for "none left", so a file of LF
  // lines is not scanned for CR at every line.
  if (*next == kUnknown || *next < pos_) {
    const void* at = std::memchr(buffer_.data() + pos_, c, len_ - pos_);
    *next = at ? static_cast<size_t>(static_cast<const char*>(at) - buffer_.data()) : len_;
  }
  return *next;
}

bool LineReader::atEnd() { return !fill(); }

bool LineReader::readLine(std::string* line, std::string* lineEnd) {
  line->clear();
  if (lineEnd) lineEnd->clear();
  if (atEnd()) return false;
  while (fill()) {
    size_t start = pos_;
    pos_ = std::min(nextOf('\r', &nextCr_), nextOf('\n', &nextLf_));
    if (line->size() < kMaxLine)
      line->append(buffer_, start, std::min(pos_ - start, kMaxLine - line->size()));
    if (pos_ < len_) {
      // Copied out first: when a CR is the last byte buffered, the fill() below loads new bytes
      // over it.
      char end = buffer_[pos_++];
      // An LF right after a CR belongs to the same line end.
      bool crLf = end == '\r' && fill() && buffer_[pos_] == '\n';
      if (crLf) ++pos_;
      if (lineEnd) *lineEnd = crLf ? "\r\n" : std::string(1, end);
      return true;
    }
  }
  // The file ended without a line end: the last line still counts, unless a read failure cut it
  // short.
  return error_.empty();
}

bool LineReader::rewind() {
  if (!file_->isOpen() || !error_.empty()) return false;
  std::string reason;
  if (!file_->rewind(&reason)) return fail(&error_, "Cannot read " + path_ + ": " + reason);
  pos_ = len_ = 0;
  nextCr_ = nextLf_ = kUnknown;
  return true;
}
