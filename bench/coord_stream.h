#ifndef BENCH_COORD_STREAM_H_
#define BENCH_COORD_STREAM_H_

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

/// What the point receive benchmarks share: the HP-71's stream of points
/// and a watch on what a program writes.

/// Watches a byte stream for texts, keeping only a short tail.
struct Watch {
  /// Adds what arrived; true when `text` is among it (what precedes it and
  /// the text itself are then forgotten).
  bool saw(const std::string& text) {
    size_t at = tail.find(text);
    if (at != std::string::npos) {
      tail.erase(0, at + text.size());
      return true;
    }
    if (tail.size() > 512) tail.erase(0, tail.size() - 256);
    return false;
  }
  std::string tail;
};

/// Reads what `fd` has into *watch; false at its end.
inline bool drain(int fd, Watch* watch, long long* count) {
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      watch->tail.append(buf, static_cast<size_t>(n));
      if (count != nullptr) *count += n;
      if (watch->tail.size() > (1 << 20)) watch->tail.erase(0, watch->tail.size() - 4096);
      continue;
    }
    return n < 0 && errno == EAGAIN;
  }
}

/// The stream of points 1..count, made piece by piece.
struct PointStream {
  explicit PointStream(long count) : count(count) {}
  /// The next piece, "" when all has been handed out.
  std::string next() {
    std::string out;
    char line[128];
    while (out.size() < 65536 && point <= count) {
      int n = std::snprintf(line, sizeof line,
                            "%ld\r\n5%03ld.1234\r\n3%03ld.5000\r\n101.250\r\nIRON PIN\r\n", point,
                            point % 1000, (point * 7) % 1000);
      out.append(line, static_cast<size_t>(n));
      ++point;
    }
    if (point > count && !ended) {
      out += "?\r\n";
      ended = true;
    }
    return out;
  }
  long count;
  long point = 1;
  bool ended = false;
};

#endif  // BENCH_COORD_STREAM_H_
