#include "platform/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fail.h"

namespace {

/// The reason for a failed write; errno stays as it is.
bool writeFailed(std::string* err) {
  int errnum = errno;
  fail(err, errnum == EAGAIN ? "the device is not ready" : std::strerror(errnum));
  errno = errnum;
  return false;
}

/// Waits up to `ms` for `fd` to take more bytes; false (errno EAGAIN) when it
/// does not, or reports an error or a hang-up instead.
bool waitWritable(int fd, int ms) {
  pollfd p = {fd, POLLOUT, 0};
  int ready;
  while ((ready = poll(&p, 1, ms)) < 0 && errno == EINTR) {
  }
  if (ready > 0 && !(p.revents & (POLLERR | POLLHUP | POLLNVAL))) return true;
  errno = EAGAIN;
  return false;
}

/// The loop of both forms; `offset` < 0 writes at the file position.
bool writeLoop(int fd, const char* data, size_t size, off_t offset, std::string* err, int stallMs) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = offset < 0
                    ? ::write(fd, data + done, size - done)
                    : pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN && stallMs > 0 && waitWritable(fd, stallMs)) continue;
    if (n == 0) errno = ENOSPC;
    return writeFailed(err);
  }
  return true;
}

}  // namespace

bool writeAll(int fd, const char* data, size_t size, std::string* err, int stallMs) {
  return writeLoop(fd, data, size, -1, err, stallMs);
}

bool writeAllAt(int fd, const char* data, size_t size, int64_t offset, std::string* err) {
  return writeLoop(fd, data, size, offset, err, 0);
}
