#include "platform/trace_file.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

namespace {

// Never waiting for the file; a terminal named as the trace stays a file.
const int kAppendFlags = O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

}  // namespace

int openTraceFile(const std::string& path, FileIdentity* identity) {
  int fd = ::open(path.c_str(), kAppendFlags, 0666);
  // A named pipe without a reader refuses a writer that does not wait; held
  // open for reading as well, it takes what is written until a reader comes.
  if (fd < 0 && errno == ENXIO)
    fd = ::open(path.c_str(), (kAppendFlags & ~(O_WRONLY | O_CREAT)) | O_RDWR);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) == 0) {
    identity->device = static_cast<uint64_t>(st.st_dev);
    identity->inode = static_cast<uint64_t>(st.st_ino);
  }
  return fd;
}

long long writeTraceSome(int fd, const char* data, size_t size, int* errnum) {
  for (;;) {
    ssize_t n = ::write(fd, data, size);
    if (n > 0) return n;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    *errnum = n < 0 ? errno : ENOSPC;
    return -1;
  }
}

bool waitForTraceRoom(int fd, int ms) {
  pollfd p = {fd, POLLOUT, 0};
  return poll(&p, 1, ms) > 0;
}

void closeTraceFile(int fd) { ::close(fd); }
