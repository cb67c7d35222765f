// File on POSIX systems: a file descriptor.

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/fail.h"
#include "platform/file.h"
#include "platform/write_all.h"

namespace {

// Reads errno, so it has to come straight after the call that failed, before another call can
// change it.
bool failed(std::string* err) { return fail(err, std::strerror(errno)); }

int fdOf(intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

// An error from this close reaches nobody; a caller that must know whether its data was accepted
// calls close() itself first.
File::~File() { close(nullptr); }

bool File::open(const std::string& path, Mode mode, std::string* err) {
  // The old descriptor goes first, which also sets handle_ to -1: if the open below fails, the
  // object stays closed and does not fall back to the earlier file.
  close(nullptr);
  int flags = O_CLOEXEC | O_NOCTTY;
  switch (mode) {
    case Mode::Read:
      flags |= O_RDONLY;
      break;
    case Mode::ReadWrite:
      flags |= O_RDWR;
      break;
    case Mode::ReadRegular:
      // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before fstat could
      // turn it down.
      flags |= O_RDONLY | O_NONBLOCK;
      break;
    case Mode::CreateNew:
      // O_EXCL makes the existence check and the creation one step: a name that is already there,
      // even as a dangling link, fails with EEXIST.
      flags |= O_RDWR | O_CREAT | O_EXCL;
      break;
  }
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return failed(err);
  if (mode == Mode::ReadRegular) {
    struct stat st;
    std::string reason;
    if (fstat(fd, &st) != 0)
      reason = std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
      reason = std::strerror(EISDIR);
    else if (!S_ISREG(st.st_mode))
      reason = "Not a regular file";
    // The reason was saved as text because ::close may overwrite errno.
    if (!reason.empty()) {
      ::close(fd);
      return fail(err, reason);
    }
    // A regular file never blocks; reads wait as usual.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  handle_ = fd;
  return true;
}

bool File::read(char* data, size_t size, size_t* got, std::string* err) {
  *got = 0;
  for (;;) {
    ssize_t n = ::read(fdOf(handle_), data, size);
    // A signal that arrives before any byte was read is no error, so the read starts again. A
    // short count is a success, and *got == 0 with a nonzero size means end of file.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(err);
    *got = static_cast<size_t>(n);
    return true;
  }
}

bool File::readAt(int64_t offset, char* data, size_t size, size_t* got, std::string* err) {
  *got = 0;
  for (;;) {
    // pread leaves the file position alone, so this can be mixed with read() without moving where
    // that goes on.
    ssize_t n = pread(fdOf(handle_), data, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(err);
    *got = static_cast<size_t>(n);
    return true;
  }
}

bool File::write(const char* data, size_t size, std::string* err) {
  return writeAll(fdOf(handle_), data, size, err);
}

bool File::writeAt(int64_t offset, const char* data, size_t size, std::string* err) {
  return writeAllAt(fdOf(handle_), data, size, static_cast<off_t>(offset), err);
}

bool File::rewind(std::string* err) {
  if (lseek(fdOf(handle_), 0, SEEK_SET) != 0) return failed(err);
  return true;
}

bool File::size(int64_t* bytes, std::string* err) const {
  struct stat st;
  if (fstat(fdOf(handle_), &st) != 0) return failed(err);
  *bytes = st.st_size;
  return true;
}

bool File::truncate(int64_t bytes, std::string* err) {
  // A length beyond the present end extends the file with zero bytes; the file position does not
  // move either way.
  if (ftruncate(fdOf(handle_), static_cast<off_t>(bytes)) != 0) return failed(err);
  return true;
}

bool File::sync(std::string* err) {
  // A device that cannot be synced (EINVAL) has nothing to put on a disk.
  if (fdatasync(fdOf(handle_)) != 0 && errno != EINVAL) return failed(err);
  return true;
}

void File::startWriteBack(int64_t offset, int64_t size) {
  // Linux's call: the writing goes on on the disk while the program makes
  // the next bytes.
  sync_file_range(fdOf(handle_), static_cast<off_t>(offset), static_cast<off_t>(size),
                  SYNC_FILE_RANGE_WRITE);
}

bool File::close(std::string* err) {
  if (handle_ == -1) return true;
  int fd = fdOf(handle_);
  // Cleared before ::close, so that a second close(), or the destructor after an explicit one,
  // does nothing. The number may by then belong to another open file. After a failed ::close the
  // handle is gone as well, and there is no retry.
  handle_ = -1;
  if (::close(fd) != 0) return failed(err);
  return true;
}
