#ifndef TESTING_TEST_PIPE_H_
#define TESTING_TEST_PIPE_H_

#include <unistd.h>

#include <string>

/// A pipe for tests, standing for standard input redirected from a script
/// or for a keyboard nobody types at; both ends are closed at the end.
struct TestPipe {
  TestPipe() {
    int fds[2];
    if (pipe(fds) == 0) {
      readEnd = fds[0];
      writeEnd = fds[1];
    }
  }
  ~TestPipe() {
    closeWrite();
    if (readEnd >= 0) close(readEnd);
  }
  TestPipe(const TestPipe&) = delete;
  TestPipe& operator=(const TestPipe&) = delete;

  bool ok() const { return readEnd >= 0 && writeEnd >= 0; }
  /// Writes all of `bytes`; false when the pipe takes less.
  bool send(const std::string& bytes) {
    return write(writeEnd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  void closeWrite() {
    if (writeEnd >= 0) close(writeEnd);
    writeEnd = -1;
  }

  int readEnd = -1;
  int writeEnd = -1;
};

#endif  // TESTING_TEST_PIPE_H_
