#include "platform/trace_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths.h"

namespace {

// Binary: the C runtime of Windows would write each LF as CR LF.
const int kAppendFlags = O_WRONLY | O_APPEND | O_CREAT | O_BINARY | O_NOINHERIT;

}  // namespace

int openTraceFile(const std::string& path, FileIdentity* identity) {
  int fd = ::open(path.c_str(), kAppendFlags, 0666);
  if (fd < 0) return -1;
  // The C runtime has no inode numbers; the system tells which file it is.
  pathKind(path, identity);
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

// Windows files take what is written, or fail.
bool waitForTraceRoom(int, int) { return false; }

void closeTraceFile(int fd) { ::close(fd); }
