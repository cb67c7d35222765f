#include "textxfer/pc_text_reader.h"

#include "platform/fail.h"

PcTextReader::~PcTextReader() { close(); }

bool PcTextReader::open(const std::string& path, std::string* err) {
  close();
  ended_ = false;
  error_.clear();
  pos_ = len_ = 0;
  passed_ = 0;
  if (!file_.open(path, File::Mode::ReadRegular, err)) return false;
  if (!file_.size(&size_, err)) {
    close();
    return false;
  }
  lfLineEnds_ = !textHoldsCr();
  std::string reason;
  if (!file_.rewind(&reason)) {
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
    size_t n = 0;
    // A read error shows again when the lines are read.
    if (!file_.read(buffer_, sizeof buffer_, &n, nullptr) || n == 0) return false;
    CrSearch found = searchCr(buffer_, n);
    if (found != CrSearch::kNotYet) return found == CrSearch::kFound;
  }
}

void PcTextReader::close() { file_.close(nullptr); }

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
    size_t n = 0;
    if (!file_.isOpen() || !file_.read(buffer_, sizeof buffer_, &n, &error_) || n == 0) {
      ended_ = true;
      return -1;
    }
    passed_ += static_cast<int64_t>(len_);
    pos_ = 0;
    len_ = n;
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
