#include "platform/wire_trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>

#include "platform/clock.h"
#include "platform/fail.h"

std::string escapeTraceBytes(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (u < 0x20 || u >= 0x7f) {
      char hex[8];
      snprintf(hex, sizeof hex, "\\x%02x", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

std::string traceLine(int64_t ms, TraceKind kind, const std::string& bytes) {
  const char* tag = kind == TraceKind::ToHp71     ? "PC>71"
                    : kind == TraceKind::FromHp71 ? "71>PC"
                                                  : "note ";
  char head[40];
  snprintf(head, sizeof head, "%8lld %s ", static_cast<long long>(ms), tag);
  return head + escapeTraceBytes(bytes) + "\n";
}

WireTrace::WireTrace(Clock& clock) : clock_(clock) {}

WireTrace::~WireTrace() {
  flush();
  if (fd_ >= 0) ::close(fd_);
}

namespace {

#ifdef _WIN32
// Binary: the C runtime of Windows would write each LF as CR LF.
const int kAppendFlags = O_WRONLY | O_APPEND | O_CREAT | O_BINARY | O_NOINHERIT;
#else
const int kAppendFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
#endif

}  // namespace

bool WireTrace::open(const std::string& path, std::string* err) {
  int fd = ::open(path.c_str(), kAppendFlags, 0666);
  if (fd < 0) return failErrno(err, "cannot open the trace file " + path, errno);
  fd_ = fd;
  path_ = path;
  start_ = clock_.monotonicSeconds();
  LocalTime t = clock_.now();
  char when[64];
  snprintf(when, sizeof when, "trace begins %04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
           t.hour, t.minute, t.second);
  note(when);
  return true;
}

void WireTrace::record(TraceKind direction, const std::string& bytes) {
  if (fd_ < 0 || bytes.empty()) return;
  if (!pending_.empty() && direction != pendingKind_) flush();
  double now = clock_.monotonicSeconds();
  if (pending_.empty()) {
    pendingKind_ = direction;
    pendingSince_ = now;
  }
  size_t from = pending_.empty() ? 0 : pending_.size() - 1;  // a CR may wait for its LF
  pending_ += bytes;
  size_t begin = 0;
  for (size_t end; (end = pending_.find("\r\n", from)) != std::string::npos;) {
    writeLine(pendingSince_, direction, pending_.substr(begin, end + 2 - begin));
    begin = from = end + 2;
    pendingSince_ = now;
  }
  pending_.erase(0, begin);
}

void WireTrace::note(const std::string& text) {
  if (fd_ < 0) return;
  flush();
  writeLine(clock_.monotonicSeconds(), TraceKind::Note, text);
}

void WireTrace::flushIfQuiet() {
  if (!pending_.empty() && clock_.monotonicSeconds() - pendingSince_ >= kQuietSeconds) flush();
}

void WireTrace::flush() {
  if (pending_.empty()) return;
  writeLine(pendingSince_, pendingKind_, pending_);
  pending_.clear();
}

void WireTrace::writeLine(double at, TraceKind kind, const std::string& bytes) {
  if (fd_ < 0 || !error_.empty()) return;
  double ms = (at - start_) * 1000.0;
  std::string line = traceLine(ms > 0 ? std::llround(ms) : 0, kind, bytes);
  size_t done = 0;
  while (done < line.size()) {
    ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      failErrno(&error_, path_, n < 0 ? errno : ENOSPC);
      return;
    }
  }
}

void noteAbort(WireTrace* trace, int status) {
  if (trace == nullptr) return;
  std::string reason = status > 128 ? "stop signal " + std::to_string(status - 128)
                                    : "ESC or the end of the keyboard input";
  trace->note("abort sequence (" + reason + "), exit status " + std::to_string(status));
}
