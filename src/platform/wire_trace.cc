/*
 * Turns the traffic on the cable into text lines and writes them to a file that may take them late
 * or not at all. record() gathers bytes in pending_ and cuts them into lines, writeLine() stamps
 * them, and put() writes each one or queues it in backlog_. drain() empties the backlog from
 * put(), flushIfQuiet() and finish(), so in quiet times waiting text moves on only if
 * flushIfQuiet() is called regularly. The first write error fills error_, after which nothing more
 * is written or queued. Until open() succeeds, recording and notes have no effect.
 */
#include "platform/wire_trace.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "platform/clock.h"
#include "platform/fail.h"
#include "platform/trace_file.h"

std::string escapeTraceBytes(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    // Where char is signed, 0xe9 would be negative and print with its sign extended; the cast
    // keeps it at two hex digits.
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\\') {
      // Doubled, so that a backslash followed by r in the data cannot be mistaken for an escaped
      // CR.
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
  // A 64-bit number takes at most 20 characters, so with the tag, two spaces and the NUL at most
  // 28 of the 40 are used.
  char head[40];
  snprintf(head, sizeof head, "%8lld %s ", static_cast<long long>(ms), tag);
  return head + escapeTraceBytes(bytes) + "\n";
}

WireTrace::WireTrace(Clock& clock) : clock_(clock) {}

WireTrace::~WireTrace() {
  finish(0);
  if (fd_ >= 0) closeTraceFile(fd_);
}

bool WireTrace::open(const std::string& path, std::string* err) {
  int fd = openTraceFile(path, &identity_);
  if (fd < 0) return failErrno(err, "cannot open the trace file " + path, errno);
  fd_ = fd;
  path_ = path;
  // Set before note() below, which counts its milliseconds from here.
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
  // pending_ holds bytes of one direction only, so a change of direction first writes what waits.
  if (!pending_.empty() && direction != pendingKind_) flush();
  double now = clock_.monotonicSeconds();
  if (pending_.empty()) {
    pendingKind_ = direction;
    pendingSince_ = now;
  }
  // With "JOB12\r" waiting, the search starts at index 5, the CR, and finds the pair once "\n" is
  // added. Earlier bytes have been searched already.
  size_t from = pending_.empty() ? 0 : pending_.size() - 1;  // a CR may wait for its LF
  pending_ += bytes;
  size_t begin = 0;
  for (size_t end; (end = pending_.find("\r\n", from)) != std::string::npos;) {
    writeLine(pendingSince_, direction, pending_.substr(begin, end + 2 - begin));
    begin = from = end + 2;
    // What follows the line end arrived with this call, so the next line begins now.
    pendingSince_ = now;
  }
  // A line without an end goes out in pieces, never cut between CR and LF.
  while (pending_.size() - begin > kLongestPiece) {
    size_t piece = kLongestPiece;
    // A CR in the last place moves to the next piece, as its LF may still come: this piece then
    // has 65535 bytes instead of 65536.
    if (pending_[begin + piece - 1] == '\r') --piece;
    writeLine(pendingSince_, direction, pending_.substr(begin, piece));
    begin += piece;
    pendingSince_ = now;
  }
  pending_.erase(0, begin);
}

void WireTrace::note(const std::string& text) {
  if (fd_ < 0) return;
  // Keeps the file in order: bytes recorded before the note stand before it.
  flush();
  writeLine(clock_.monotonicSeconds(), TraceKind::Note, text);
}

void WireTrace::flushIfQuiet() {
  // The wait counts from the start of the partial line; later bytes do not prolong it.
  if (!pending_.empty() && clock_.monotonicSeconds() - pendingSince_ >= kQuietSeconds) flush();
  if (hasBacklog()) drain();
}

void WireTrace::flush() {
  if (pending_.empty()) return;
  writeLine(pendingSince_, pendingKind_, pending_);
  pending_.clear();
}

bool WireTrace::finish(double seconds) {
  flush();
  double end = clock_.monotonicSeconds() + seconds;
  for (;;) {
    drain();
    if (!hasBacklog() || !error_.empty()) break;
    double left = end - clock_.monotonicSeconds();
    if (left <= 0) break;
    // Ends when the file has taken nothing for the rest of the time.
    if (!waitForTraceRoom(fd_, static_cast<int>(left * 1000) + 1)) break;
  }
  return !hasBacklog() && droppedInAll_ == 0;
}

std::string WireTrace::unwritten() const {
  // Escaping leaves one LF per trace line, its end, so counting LFs counts lines. The rest of a
  // half-written line counts as one.
  int64_t lines =
      droppedInAll_ + static_cast<int64_t>(std::count(backlog_.begin(), backlog_.end(), '\n'));
  if (lines == 0) return "";
  return std::to_string(lines) + (lines == 1 ? " line" : " lines") +
         " could not be written, as nothing took them from " + path_;
}

void WireTrace::writeLine(double at, TraceKind kind, const std::string& bytes) {
  if (fd_ < 0 || !error_.empty()) return;
  // A time before start_ is shown as 0.
  double ms = (at - start_) * 1000.0;
  put(traceLine(ms > 0 ? std::llround(ms) : 0, kind, bytes));
}

void WireTrace::put(const std::string& line) {
  // Older lines go first, or the new one would overtake them.
  if (hasBacklog()) drain();
  if (!error_.empty()) return;
  size_t done = 0;
  if (!hasBacklog()) {
    long long n = writeSome(line.data(), line.size());
    if (n < 0) return;
    done = static_cast<size_t>(n);
    if (done == line.size()) return;
  }
  // The rest of a line begun in the file always waits, so that the file
  // holds whole lines only; a new line waits only while there is room and
  // nothing has been dropped since the backlog was last written.
  if (done == 0 && (dropped_ > 0 || backlog_.size() + line.size() > kBacklogBytes)) {
    // The first drop of a run starts the time that the note in drain() reports.
    if (dropped_++ == 0) droppedSince_ = clock_.monotonicSeconds();
    ++droppedInAll_;
    return;
  }
  // Queues only what the file has not taken: if 30 of 80 bytes went out, the last 50 wait.
  backlog_.append(line, done, std::string::npos);
}

void WireTrace::drain() {
  while (!backlog_.empty() && error_.empty()) {
    long long n = writeSome(backlog_.data(), backlog_.size());
    // 0 means that the file takes nothing for now, and the rest stays for the next call.
    if (n <= 0) break;
    backlog_.erase(0, static_cast<size_t>(n));
  }
  // Lines are taken again once half the backlog is free, after the note of
  // what was dropped, which stands where the lines are missing.
  if (dropped_ == 0 || !error_.empty() || backlog_.size() > kBacklogBytes / 2) return;
  double now = clock_.monotonicSeconds();
  char text[160];
  snprintf(text, sizeof text, "%lld trace %s dropped here: the trace file took nothing for %.1f s",
           static_cast<long long>(dropped_), dropped_ == 1 ? "line" : "lines", now - droppedSince_);
  // Reset before put(), which drops new lines while dropped_ is above 0 and may call drain()
  // again.
  dropped_ = 0;
  double ms = (now - start_) * 1000.0;
  put(traceLine(ms > 0 ? std::llround(ms) : 0, TraceKind::Note, text));
}

long long WireTrace::writeSome(const char* data, size_t size) {
  int errnum = 0;
  long long n = writeTraceSome(fd_, data, size, &errnum);
  // This is the member fail(), which hides the function of the same name from platform/fail.h.
  if (n < 0) fail(errnum);
  return n;
}

void WireTrace::fail(int errnum) {
  failErrno(&error_, path_, errnum);
  backlog_.clear();
}

void noteAbort(WireTrace* trace, int status, const std::string& cause) {
  if (trace == nullptr) return;
  trace->note("abort sequence (" + cause + "), exit status " + std::to_string(status));
}
