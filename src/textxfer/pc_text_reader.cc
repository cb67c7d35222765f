/*
 * Reads a PC text file as lines, whichever of CR LF, CR or LF ends them, and notes which kinds
 * occurred. nextLine() takes characters from nextChar(), which steps past what peekChar() finds;
 * peekChar() refills the buffer, skips NUL bytes and stops at Ctrl-Z. Once end() has run, reading
 * stays ended until the next open().
 */
#include "textxfer/pc_text_reader.h"

#include <algorithm>

PcTextReader::~PcTextReader() { close(); }

bool PcTextReader::open(const std::string& path, std::string* err) {
  close();
  ended_ = changed_ = false;
  error_.clear();
  pos_ = len_ = 0;
  consumed_ = 0;
  sizeAtEnd_ = -1;
  lineEnds_ = 0;
  if (!file_.open(path, File::Mode::ReadRegular, err)) return false;
  if (!file_.size(&size_, err)) {
    close();
    return false;
  }
  return true;
}

void PcTextReader::close() { file_.close(nullptr); }

void PcTextReader::end() {
  if (ended_) return;
  ended_ = true;
  if (!error_.empty() || !file_.isOpen()) return;
  int64_t now = 0;
  // A file that cannot tell its size now is taken as it was.
  if (!file_.size(&now, nullptr)) return;
  sizeAtEnd_ = now;
  if (now != size_) changed_ = true;
}

int PcTextReader::peekChar() {
  for (;;) {
    if (ended_) return -1;
    while (pos_ < len_) {
      if (buffer_[pos_] != '\0') {
        unsigned char c = buffer_[pos_];
        if (c == 26) {  // Ctrl-Z: the end of the file's text
          end();
          return -1;
        }
        return c;
      }
      ++pos_;
    }
    size_t n = 0;
    // The size found at opening limits the reading: if 10 bytes have grown to 12, only 10 are
    // read, and end() sets changed_.
    size_t want = static_cast<size_t>(std::min<int64_t>(sizeof buffer_, size_ - consumed_));
    if (want == 0 || !file_.isOpen() || !file_.read(buffer_, want, &n, &error_) || n == 0) {
      if (want > 0 && error_.empty()) changed_ = true;  // the bytes ran out before the size
      end();
      return -1;
    }
    consumed_ += static_cast<int64_t>(n);
    pos_ = 0;
    len_ = n;
  }
}

int PcTextReader::nextChar() {
  int c = peekChar();
  if (c >= 0) ++pos_;
  return c;
}

// An empty line gives true with `line` empty; false means no characters were left. "a\r\nb" gives
// "a", then "b", then false.
bool PcTextReader::nextLine(std::string* line) {
  line->clear();
  bool any = false;
  for (;;) {
    int c = nextChar();
    if (c < 0) return any;
    any = true;
    if (c == '\r') {
      if (peekChar() == '\n') {
        nextChar();
        lineEnds_ |= kCrLf;
      } else {
        lineEnds_ |= kCr;
      }
      return true;
    }
    if (c == '\n') {
      lineEnds_ |= kLf;
      return true;
    }
    line->push_back(static_cast<char>(c));
  }
}
