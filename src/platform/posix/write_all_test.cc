#include "platform/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <thread>

namespace {

/// A pipe whose write end does not block; both ends close with it.
struct Pipe {
  Pipe() { ok = pipe(fds) == 0 && fcntl(fds[1], F_SETFL, O_NONBLOCK) == 0; }
  ~Pipe() {
    if (fds[0] >= 0) close(fds[0]);
    if (fds[1] >= 0) close(fds[1]);
  }
  int fds[2] = {-1, -1};
  bool ok = false;
};

std::string readAll(int fd) {
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  return out;
}

TEST(WriteAllTest, MoreThanThePipeHoldsArrivesWholeWhileTheReaderKeepsUp) {
  Pipe p;
  ASSERT_TRUE(p.ok);
  std::string data;
  for (int i = 0; data.size() < 1000000; ++i) data += std::to_string(i) + ",";
  std::string received;
  std::thread reader([&] { received = readAll(p.fds[0]); });
  std::string err;
  bool written = writeAll(p.fds[1], data.data(), data.size(), &err, 5000);
  close(p.fds[1]);
  p.fds[1] = -1;
  reader.join();
  EXPECT_TRUE(written) << err;
  EXPECT_EQ(data, received);  // nothing lost or doubled at the short writes
}

TEST(WriteAllTest, FailuresGiveTheReasonAndKeepErrno) {
  // A full pipe nobody reads, without a wait: the device is not ready.
  Pipe p;
  ASSERT_TRUE(p.ok);
  std::string big(1 << 20, 'x');
  std::string err;
  EXPECT_FALSE(writeAll(p.fds[1], big.data(), big.size(), &err));
  EXPECT_EQ(EAGAIN, errno);
  EXPECT_EQ("the device is not ready", err);
  // The same with a short wait that runs out.
  err.clear();
  EXPECT_FALSE(writeAll(p.fds[1], big.data(), big.size(), &err, 10));
  EXPECT_EQ(EAGAIN, errno);
  EXPECT_EQ("the device is not ready", err);

  struct Case {
    const char* path;
    int errnum;
    const char* reason;
  };
  const Case cases[] = {
      {"/dev/full", ENOSPC, "No space left on device"},
  };
  for (const Case& c : cases) {
    int fd = open(c.path, O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << c.path;
    err.clear();
    EXPECT_FALSE(writeAll(fd, "abc", 3, &err)) << c.path;
    EXPECT_EQ(c.errnum, errno) << c.path;
    EXPECT_EQ(c.reason, err) << c.path;
    close(fd);
  }
  EXPECT_FALSE(writeAll(-1, "abc", 3, nullptr));  // no reason wanted
  EXPECT_EQ(EBADF, errno);
}

TEST(WriteAllTest, AtAnOffsetTheFilePositionStays) {
  char path[] = "/tmp/write_all_test_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(writeAll(fd, "0123456789", 10, nullptr));
  ASSERT_EQ(2, lseek(fd, 2, SEEK_SET));
  std::string err;
  EXPECT_TRUE(writeAllAt(fd, "ab", 2, 5, &err)) << err;
  EXPECT_TRUE(writeAllAt(fd, "XY", 2, 12, &err)) << err;  // beyond the end: a gap
  EXPECT_EQ(2, lseek(fd, 0, SEEK_CUR));
  ASSERT_EQ(0, lseek(fd, 0, SEEK_SET));
  EXPECT_EQ(std::string("01234ab789\0\0XY", 14), readAll(fd));
  close(fd);
  unlink(path);
}

}  // namespace
