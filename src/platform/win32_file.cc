// File on Windows: a HANDLE of the system, opened for sharing as a POSIX
// descriptor is (another program may read, write or delete the file), every
// byte as it is (no text mode anywhere).

#include <windows.h>

#include "platform/fail.h"
#include "platform/file.h"
#include "platform/win32_file_error.h"
#include "platform/win32_text.h"

namespace {

// handle_ keeps the HANDLE as an integer; -1, the value of INVALID_HANDLE_VALUE, stands for no
// open file.
HANDLE handleOf(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Takes the code as an argument, so that a caller can save it before cleanup calls that may change
// GetLastError().
bool failed(std::string* err, DWORD error) {
  return fail(err, win32FileErrorText(error, win32ErrorText(error)));
}
bool failed(std::string* err) { return failed(err, GetLastError()); }

/// The file position, to keep it where it was around a positioned read or
/// write (which on a handle opened without overlapping moves it).
bool position(HANDLE h, LONGLONG* at) {
  // A move by zero from the current position changes nothing and reports where the position is.
  LARGE_INTEGER zero = {};
  LARGE_INTEGER now;
  if (!SetFilePointerEx(h, zero, &now, FILE_CURRENT)) return false;
  *at = now.QuadPart;
  return true;
}

bool seek(HANDLE h, LONGLONG at) {
  LARGE_INTEGER to;
  to.QuadPart = at;
  return SetFilePointerEx(h, to, nullptr, FILE_BEGIN);
}

/// At most this much in one ReadFile or WriteFile.
const size_t kChunk = 1 << 30;

// Splits the offset into the two 32-bit halves the API wants: 0x100000005 gives OffsetHigh 1 and
// Offset 5. On a handle opened without FILE_FLAG_OVERLAPPED the call still finishes before it
// returns, but starts at this offset instead of the file position.
OVERLAPPED at(int64_t offset) {
  OVERLAPPED o = {};
  o.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset) & 0xFFFFFFFFu);
  o.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  return o;
}

}  // namespace

File::~File() { close(nullptr); }

bool File::open(const std::string& path, Mode mode, std::string* err) {
  // An object that is opened again gives up its earlier handle first, even if the new open then
  // fails.
  close(nullptr);
  std::wstring name = widen(path);
  DWORD access = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  if (mode == Mode::ReadWrite || mode == Mode::CreateNew) access |= GENERIC_WRITE;
  if (mode == Mode::CreateNew) disposition = CREATE_NEW;  // never an existing file or link
  if (mode == Mode::ReadRegular) {
    // CreateFileW would refuse a directory with a mere access error, so it is asked about first
    // for a clearer message. If the attributes cannot be read, CreateFileW below reports the
    // reason.
    DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      return fail(err, "Is a directory");
  }
  HANDLE h =
      CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return failed(err);
  // Devices and pipes can be opened by name too, and only the open handle tells their type.
  // handle_ is not set yet, so the handle is closed directly.
  if (mode == Mode::ReadRegular && GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    return fail(err, "Not a regular file");
  }
  handle_ = reinterpret_cast<intptr_t>(h);
  return true;
}

bool File::read(char* data, size_t size, size_t* got, std::string* err) {
  *got = 0;
  DWORD n = 0;
  // A request above kChunk is cut to it, so a *got below `size` does not prove the end of the
  // file.
  if (!ReadFile(handleOf(handle_), data, static_cast<DWORD>(size < kChunk ? size : kChunk), &n,
                nullptr)) {
    DWORD error = GetLastError();
    // The end of the file, or a pipe whose writer has closed, is a success with *got left at 0.
    if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return true;
    return failed(err, error);
  }
  *got = n;
  return true;
}

bool File::readAt(int64_t offset, char* data, size_t size, size_t* got, std::string* err) {
  *got = 0;
  HANDLE h = handleOf(handle_);
  LONGLONG was;
  if (!position(h, &was)) return failed(err);
  OVERLAPPED o = at(offset);
  DWORD n = 0;
  BOOL ok = ReadFile(h, data, static_cast<DWORD>(size < kChunk ? size : kChunk), &n, &o);
  // Saved before seek(), which may replace the last error.
  DWORD error = GetLastError();
  seek(h, was);
  // With an OVERLAPPED, a read at or past the end fails with ERROR_HANDLE_EOF, where a plain
  // ReadFile succeeds with 0 bytes. Both come out as success with *got 0.
  if (!ok && error != ERROR_HANDLE_EOF) return failed(err, error);
  *got = ok ? n : 0;
  return true;
}

bool File::write(const char* data, size_t size, std::string* err) {
  HANDLE h = handleOf(handle_);
  size_t done = 0;
  while (done < size) {
    DWORD n = 0;
    size_t chunk = size - done < kChunk ? size - done : kChunk;
    if (!WriteFile(h, data + done, static_cast<DWORD>(chunk), &n, nullptr)) return failed(err);
    // A write that succeeds but takes nothing would repeat forever, so it ends as a full disk.
    if (n == 0) return failed(err, ERROR_DISK_FULL);
    done += n;
  }
  return true;
}

bool File::writeAt(int64_t offset, const char* data, size_t size, std::string* err) {
  HANDLE h = handleOf(handle_);
  LONGLONG was;
  if (!position(h, &was)) return failed(err);
  size_t done = 0;
  while (done < size) {
    // The offset follows what has been written: with `offset` 100 and 30 bytes done, the next
    // write starts at 130.
    OVERLAPPED o = at(offset + static_cast<int64_t>(done));
    DWORD n = 0;
    size_t chunk = size - done < kChunk ? size - done : kChunk;
    if (!WriteFile(h, data + done, static_cast<DWORD>(chunk), &n, &o) || n == 0) {
      DWORD error = n == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : GetLastError();
      // The position is restored on failure too, after the error code has been saved.
      seek(h, was);
      return failed(err, error);
    }
    done += n;
  }
  seek(h, was);
  return true;
}

bool File::rewind(std::string* err) {
  if (!seek(handleOf(handle_), 0)) return failed(err);
  return true;
}

bool File::size(int64_t* bytes, std::string* err) const {
  LARGE_INTEGER n;
  if (!GetFileSizeEx(handleOf(handle_), &n)) return failed(err);
  *bytes = n.QuadPart;
  return true;
}

bool File::truncate(int64_t bytes, std::string* err) {
  // As ftruncate: the file position stays where it was.
  HANDLE h = handleOf(handle_);
  LONGLONG was;
  if (!position(h, &was)) return failed(err);
  // SetEndOfFile() cuts or extends the file at the current position, so the position has to move
  // there first.
  bool ok = seek(h, bytes) && SetEndOfFile(h);
  DWORD error = GetLastError();
  seek(h, was);
  if (!ok) return failed(err, error);
  return true;
}

bool File::sync(std::string* err) {
  HANDLE h = handleOf(handle_);
  // Only a file on a disk has anything to put there.
  if (GetFileType(h) != FILE_TYPE_DISK) return true;
  if (!FlushFileBuffers(h)) return failed(err);
  return true;
}

bool File::close(std::string* err) {
  // Closing twice is harmless, which lets open() and the destructor call this without checking.
  if (handle_ == -1) return true;
  HANDLE h = handleOf(handle_);
  // Cleared before the call, so that even a failed CloseHandle() is not tried again on the same
  // handle.
  handle_ = -1;
  if (!CloseHandle(h)) return failed(err);
  return true;
}
