#ifndef TESTING_TEST_PTY_H_
#define TESTING_TEST_PTY_H_

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "testing/monotonic_seconds.h"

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
  /// Appends the next bytes that arrive on the master; false once `end`
  /// has passed or the master cannot be read.
  bool receiveMore(std::string* out, double end) {
    for (;;) {
      double left = end - monotonicSeconds();
      if (left <= 0) return false;
      pollfd p = {master, POLLIN, 0};
      int ready = poll(&p, 1, static_cast<int>(left * 1000) + 1);
      if (ready < 0 && errno != EINTR) return false;
      if (ready <= 0) continue;
      char buf[4096];
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) {
        out->append(buf, static_cast<size_t>(n));
        return true;
      }
      if (n == 0 || (errno != EAGAIN && errno != EINTR)) return false;
    }
  }
};

#endif  // TESTING_TEST_PTY_H_
