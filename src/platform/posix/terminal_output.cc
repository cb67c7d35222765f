#include "platform/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/system_clock.h"

namespace {

/// The most bytes written at once to a descriptor of which only a poll says
/// that it has room: a pipe or socket that polls writable takes this many
/// without blocking (PIPE_BUF), where a larger write would wait for the
/// reader.
const size_t kPolledPiece = 4096;

/// Whether `fd` has room for more bytes now.
bool writableNow(int fd) {
  pollfd p = {fd, POLLOUT, 0};
  return poll(&p, 1, 0) > 0;
}

}  // namespace

TerminalOutput::TerminalOutput(int fd, size_t heldLimit) : fd_(fd), heldLimit_(heldLimit) {
  struct stat st;
  if (fstat(fd_, &st) != 0 || S_ISREG(st.st_mode) || (S_ISCHR(st.st_mode) && !isatty(fd_)))
    return;  // a file, /dev/null: never full
  if (!S_ISSOCK(st.st_mode)) {
    std::string path = "/proc/self/fd/" + std::to_string(fd_);
    own_ = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }
  pollFirst_ = own_ < 0;
}

TerminalOutput::~TerminalOutput() {
  if (own_ >= 0) close(own_);
}

int TerminalOutput::pollFd() const {
  if (gone_) return -1;
  return own_ >= 0 ? own_ : fd_;
}

void TerminalOutput::add(std::string_view bytes) {
  if (gone_) return;
  held_ += bytes;
  if (held_.size() <= heldLimit_) return;
  // Only what the terminal does not take now is too much.
  write();
  if (held_.size() > heldLimit_) dropOldest();
}

void TerminalOutput::dropOldest() {
  size_t keepFrom = held_.size() - heldLimit_ / 2;
  size_t lineEnd = held_.find('\n', keepFrom);
  size_t cut = lineEnd == std::string::npos ? keepFrom : lineEnd + 1;
  // A line cut in two counts as dropped, once however often it is cut.
  bool endsCut = held_[cut - 1] != '\n';
  dropped_ += static_cast<size_t>(std::count(held_.begin(), held_.begin() + cut, '\n')) +
              (endsCut ? 1 : 0) - (headCut_ ? 1 : 0);
  headCut_ = endsCut;
  held_.erase(0, cut);
}

size_t TerminalOutput::put(const std::string& bytes) {
  int fd = own_ >= 0 ? own_ : fd_;
  for (;;) {
    if (pollFirst_ && !writableNow(fd)) {
      stalled_ = true;
      return 0;
    }
    size_t size = pollFirst_ ? std::min(bytes.size(), kPolledPiece) : bytes.size();
    ssize_t n = ::write(fd, bytes.data(), size);
    if (n > 0) {
      last_ = bytes[static_cast<size_t>(n) - 1];
      stalled_ = false;
      return static_cast<size_t>(n);
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      stalled_ = true;
      return 0;
    }
    // Hung up, or the reader has gone: no one is left to show it to.
    gone_ = true;
    stalled_ = false;
    held_.clear();
    notice_.clear();
    dropped_ = 0;
    return 0;
  }
}

void TerminalOutput::write() {
  stalled_ = false;
  while (!gone_) {
    if (notice_.empty() && dropped_ > 0) {
      // Made when the terminal takes its first byte, so that it counts every
      // line dropped until then.
      std::string notice = (last_ == '\n' ? "" : lineEnd_) + "[" + std::to_string(dropped_) +
                           (dropped_ == 1 ? " line" : " lines") +
                           " not shown: the terminal took no output for a while]" + lineEnd_;
      size_t n = put(notice);
      if (n == 0) break;
      notice_ = notice.substr(n);
      dropped_ = 0;
      continue;
    }
    std::string& part = notice_.empty() ? held_ : notice_;
    if (part.empty()) return;
    size_t n = put(part);
    if (n == 0) break;
    if (&part == &held_) headCut_ = false;
    part.erase(0, n);
  }
}

bool TerminalOutput::drain(int stallMs) {
  double giveUp = monotonicSeconds() + stallMs / 1e3;
  for (;;) {
    size_t before = held_.size() + notice_.size();
    write();
    if (!holding()) return true;
    if (held_.size() + notice_.size() != before) giveUp = monotonicSeconds() + stallMs / 1e3;
    double left = giveUp - monotonicSeconds();
    if (left <= 0) return false;
    pollfd p = {pollFd(), POLLOUT, 0};
    poll(&p, 1, static_cast<int>(left * 1e3) + 1);
  }
}

bool TerminalOutput::tell(int fd, const std::string& text, int stallMs) {
  TerminalOutput out(fd, std::max(kHeldLimit, text.size()));
  out.add(text);
  return out.drain(stallMs);
}
