// File on Windows: a file handle, opened for binary data (no text mode
// anywhere), shared for reading, writing and deleting as POSIX files are.

#include <windows.h>

#include <algorithm>

#include "platform/fail.h"
#include "platform/file.h"
#include "platform/win32/win32_file_error.h"
#include "platform/win32/win32_text.h"

namespace {

HANDLE handleOf(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Call it straight after the failed call, before another system call can change the code that
// GetLastError() gives.
bool failed(std::string* err) {
  DWORD error = GetLastError();
  return fail(err, win32FileErrorText(error, win32ErrorText(error)));
}

/// The largest piece one ReadFile or WriteFile call takes.
const size_t kPiece = 1 << 30;

/// Where the file position is; restores it when the object goes.
class KeptPosition {
 public:
  // A move by zero from the current position only reads it. Where that fails, ok_ is false and the
  // destructor leaves the handle alone.
  explicit KeptPosition(HANDLE h) : h_(h) {
    LARGE_INTEGER zero = {};
    ok_ = SetFilePointerEx(h_, zero, &at_, FILE_CURRENT) != 0;
  }
  ~KeptPosition() {
    if (ok_) SetFilePointerEx(h_, at_, nullptr, FILE_BEGIN);
  }
  bool ok() const { return ok_; }

 private:
  HANDLE h_;
  LARGE_INTEGER at_ = {};
  bool ok_ = false;
};

// Splits the offset into two 32-bit halves: 0x100000002 gives Offset 2 and OffsetHigh 1.
OVERLAPPED at(int64_t offset) {
  OVERLAPPED o = {};
  o.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset) & 0xffffffffu);
  o.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  return o;
}

}  // namespace

File::~File() { close(nullptr); }

// Closes the file held before, even if the new open then fails; handle_ is set only at the very
// end, so a failure leaves no file open.
bool File::open(const std::string& path, Mode mode, std::string* err) {
  close(nullptr);
  std::wstring name = widen(path);
  DWORD access = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  if (mode == Mode::ReadWrite) access |= GENERIC_WRITE;
  if (mode == Mode::CreateNew) {
    access |= GENERIC_WRITE;
    disposition = CREATE_NEW;  // fails on anything there, a link included
  }
  // Asked before the open, because CreateFileW without FILE_FLAG_BACKUP_SEMANTICS refuses a folder
  // with "access denied", which would hide the real reason.
  if (mode == Mode::ReadRegular) {
    DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      return fail(err, "Is a directory");
  }
  HANDLE h =
      CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return failed(err);
  // The type can only be asked of an open handle, which handle_ does not hold yet, so it has to be
  // closed here.
  if (mode == Mode::ReadRegular && GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    return fail(err, "Not a regular file");
  }
  handle_ = reinterpret_cast<intptr_t>(h);
  return true;
}

// May give fewer bytes than asked, and at most kPiece, so callers loop for more. True with *got at
// 0 is the end of the file, unless size was 0.
bool File::read(char* data, size_t size, size_t* got, std::string* err) {
  *got = 0;
  DWORD n = 0;
  if (!ReadFile(handleOf(handle_), data, static_cast<DWORD>(std::min(size, kPiece)), &n, nullptr)) {
    // The end of a pipe or a device is the end of the file.
    if (GetLastError() == ERROR_BROKEN_PIPE || GetLastError() == ERROR_HANDLE_EOF) return true;
    return failed(err);
  }
  *got = n;
  return true;
}

bool File::readAt(int64_t offset, char* data, size_t size, size_t* got, std::string* err) {
  *got = 0;
  // A read at an offset still moves the position of a synchronous handle; `keep` puts it back, so
  // readAt() does not disturb a read() in sequence. Its destructor runs after failed() has fetched
  // the error code.
  KeptPosition keep(handleOf(handle_));
  OVERLAPPED o = at(offset);
  DWORD n = 0;
  if (!ReadFile(handleOf(handle_), data, static_cast<DWORD>(std::min(size, kPiece)), &n, &o)) {
    // With an offset given, a read at or past the end fails with this code instead of succeeding
    // with 0 bytes.
    if (GetLastError() == ERROR_HANDLE_EOF) return true;
    return failed(err);
  }
  *got = n;
  return true;
}

// Goes on until all is written, in pieces of at most kPiece: 3 GiB takes at least three calls.
// After a failure, the pieces before it stay in the file.
bool File::write(const char* data, size_t size, std::string* err) {
  while (size > 0) {
    DWORD n = 0;
    if (!WriteFile(handleOf(handle_), data, static_cast<DWORD>(std::min(size, kPiece)), &n,
                   nullptr))
      return failed(err);
    // Success without a byte written would repeat this loop for ever, so it counts as a full disk.
    if (n == 0) return fail(err, "No space left on device");
    data += n;
    size -= n;
  }
  return true;
}

bool File::writeAt(int64_t offset, const char* data, size_t size, std::string* err) {
  KeptPosition keep(handleOf(handle_));
  while (size > 0) {
    // Built anew for each piece, since `offset` moves on with the bytes written.
    OVERLAPPED o = at(offset);
    DWORD n = 0;
    if (!WriteFile(handleOf(handle_), data, static_cast<DWORD>(std::min(size, kPiece)), &n, &o))
      return failed(err);
    if (n == 0) return fail(err, "No space left on device");
    data += n;
    size -= n;
    offset += n;
  }
  return true;
}

bool File::rewind(std::string* err) {
  LARGE_INTEGER zero = {};
  if (!SetFilePointerEx(handleOf(handle_), zero, nullptr, FILE_BEGIN)) return failed(err);
  return true;
}

bool File::size(int64_t* bytes, std::string* err) const {
  if (GetFileType(handleOf(handle_)) != FILE_TYPE_DISK) {
    *bytes = 0;
    return true;
  }
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(handleOf(handle_), &size)) return failed(err);
  *bytes = size.QuadPart;
  return true;
}

// SetEndOfFile() cuts or extends the file at its position, so the position moves there first and
// `keep` brings it back afterwards. That can be past the new end: at position 100, a cut to 10
// leaves the position at 100.
bool File::truncate(int64_t bytes, std::string* err) {
  KeptPosition keep(handleOf(handle_));
  LARGE_INTEGER end = {};
  end.QuadPart = bytes;
  if (!keep.ok() || !SetFilePointerEx(handleOf(handle_), end, nullptr, FILE_BEGIN) ||
      !SetEndOfFile(handleOf(handle_)))
    return failed(err);
  return true;
}

bool File::sync(std::string* err) {
  // A console or a device that cannot be flushed has nothing to put on a disk.
  if (GetFileType(handleOf(handle_)) != FILE_TYPE_DISK) return true;
  if (!FlushFileBuffers(handleOf(handle_))) return failed(err);
  return true;
}

// Windows has no call that starts the writing without waiting for it.
void File::startWriteBack(int64_t, int64_t) {}

bool File::close(std::string* err) {
  if (handle_ == -1) return true;
  HANDLE h = handleOf(handle_);
  // Cleared before the close, so even a failed CloseHandle() is not tried again on the same value
  // by the destructor or the next open().
  handle_ = -1;
  if (!CloseHandle(h)) return failed(err);
  return true;
}
