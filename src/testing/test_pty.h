#ifndef TESTING_TEST_PTY_H_
#define TESTING_TEST_PTY_H_

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/system_clock.h"

/// Appends the next bytes that can be read from `fd` to *out, waiting for
/// them until the monotonic time `end`; false once `end` has passed or `fd`
/// cannot be read.
inline bool receiveMoreFrom(int fd, std::string* out, double end) {
  for (;;) {
    double left = end - monotonicSeconds();
    if (left <= 0) return false;
    pollfd p = {fd, POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(left * 1000) + 1);
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    char buf[4096];
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      out->append(buf, static_cast<size_t>(n));
      return true;
    }
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) return false;
  }
}

/// What can be read from `fd` until `lines` CR LF pairs have come, or what
/// has come after `seconds` (a guard against hanging, not a speed goal).
inline std::string receiveLinesFrom(int fd, size_t lines, double seconds = 20) {
  std::string out;
  const double end = monotonicSeconds() + seconds;
  auto ends = [&out] {
    size_t count = 0;
    for (size_t at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n", at + 2))
      ++count;
    return count;
  };
  while (ends() < lines && receiveMoreFrom(fd, &out, end)) {
  }
  return out;
}

/// Opens a terminal device as the far end of a cable: raw (no echo, no
/// line-end translation), without becoming its controlling terminal. -1
/// when it cannot be opened.
inline int openRawTerminal(const std::string& path, bool nonBlocking = false) {
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | (nonBlocking ? O_NONBLOCK : 0));
  if (fd < 0) return fd;
  termios raw;
  if (tcgetattr(fd, &raw) == 0) {
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
  }
  return fd;
}

/// A pseudo-terminal for tests: the test types at (or plays the far end of a
/// cable on) the master; the code under test uses the slave. Neither end is
/// passed on to the programs a test starts.
struct TestPty {
  TestPty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || fcntl(master, F_SETFD, FD_CLOEXEC) != 0 || grantpt(master) != 0 ||
        unlockpt(master) != 0)
      return;
    slavePath = ptsname(master);
    slave = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~TestPty() {
    closeSlave();
    closeMaster();
  }
  TestPty(const TestPty&) = delete;
  TestPty& operator=(const TestPty&) = delete;

  bool ok() const { return master >= 0 && slave >= 0; }
  void closeMaster() {
    if (master >= 0) ::close(master);
    master = -1;
  }
  void closeSlave() {
    if (slave >= 0) ::close(slave);
    slave = -1;
  }

  /// Puts the line in raw mode (no echo, no line-end translation), as the
  /// far end of a serial cable is.
  void makeRaw() {
    termios raw;
    if (tcgetattr(master, &raw) != 0) return;
    cfmakeraw(&raw);
    tcsetattr(master, TCSANOW, &raw);
  }
  /// Makes reads and writes on the master return at once.
  void masterNonBlocking() { fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK); }

  /// Writes all of `bytes` to the master.
  void send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }

  /// What arrives on the master until it has been quiet for `quietMs`.
  std::string receive(int quietMs = 100) {
    std::string out;
    pollfd p = {master, POLLIN, 0};
    while (poll(&p, 1, quietMs) > 0) {
      char buf[4096];
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }

  /// What arrives on the master until `text` has come (`text` and whatever
  /// came with it included), or what has come after `seconds` (a guard
  /// against hanging, not a speed goal).
  std::string receiveUntil(const std::string& text, double seconds = 20) {
    std::string out;
    const double end = monotonicSeconds() + seconds;
    while (out.find(text) == std::string::npos && receiveMore(&out, end)) {
    }
    return out;
  }

  /// What arrives on the master until it is at least `size` bytes, or what
  /// has come after `seconds`.
  std::string receiveAtLeast(size_t size, double seconds = 20) {
    std::string out;
    const double end = monotonicSeconds() + seconds;
    while (out.size() < size && receiveMore(&out, end)) {
    }
    return out;
  }

  int master = -1;
  int slave = -1;
  std::string slavePath;

 private:
  bool receiveMore(std::string* out, double end) { return receiveMoreFrom(master, out, end); }
};

#endif  // TESTING_TEST_PTY_H_
