#ifndef TESTING_TEST_PTY_H_
#define TESTING_TEST_PTY_H_

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

/// A pseudo-terminal for tests: the test types at (or plays the far end of a
/// cable on) the master; the code under test uses the slave.
struct TestPty {
  TestPty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slavePath = ptsname(master);
    slave = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY);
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

  int master = -1;
  int slave = -1;
  std::string slavePath;
};

#endif  // TESTING_TEST_PTY_H_
