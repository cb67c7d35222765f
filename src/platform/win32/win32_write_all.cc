// writeAll() and writeAllAt() on the descriptors of the Windows C runtime.
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstring>

#include "platform/fail.h"
#include "platform/write_all.h"

namespace {

/// The loop of both forms; `offset` < 0 writes at the file position. The
/// descriptor is put in binary mode first: in text mode the C runtime would
/// write each LF as CR LF.
bool writeLoop(int fd, const char* data, size_t size, long long offset, std::string* err) {
  _setmode(fd, _O_BINARY);
  if (offset >= 0 && _lseeki64(fd, offset, SEEK_SET) < 0) {
    int errnum = errno;
    fail(err, std::strerror(errnum));
    errno = errnum;
    return false;
  }
  size_t done = 0;
  while (done < size) {
    size_t chunk = size - done > 0x40000000 ? 0x40000000 : size - done;
    int n = _write(fd, data + done, static_cast<unsigned>(chunk));
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    int errnum = n == 0 ? ENOSPC : errno;
    fail(err, std::strerror(errnum));
    errno = errnum;
    return false;
  }
  return true;
}

}  // namespace

bool writeAll(int fd, const char* data, size_t size, std::string* err, int) {
  return writeLoop(fd, data, size, -1, err);
}

bool writeAllAt(int fd, const char* data, size_t size, int64_t offset, std::string* err) {
  return writeLoop(fd, data, size, offset, err);
}
