/*
 * Keeps a file's contents in a string and moves one position through it. read() and write() pass
 * that position to readAt() and writeAt() and then advance it, while the offset calls leave it
 * alone. Reading, writing, resizing and syncing need an open file; close() clears only the open
 * flag, so the contents can still be inspected or opened again.
 */
#include "testing/memory_file.h"

#include <algorithm>

#include "platform/fail.h"

bool MemoryFile::open(const std::string& openPath, Mode mode, std::string* /*err*/) {
  path = openPath;
  if (mode == Mode::CreateNew) bytes.clear();
  open_ = true;
  position_ = 0;
  return true;
}

bool MemoryFile::read(char* data, size_t size, size_t* got, std::string* err) {
  if (!readAt(static_cast<int64_t>(position_), data, size, got, err)) return false;
  position_ += *got;
  return true;
}

bool MemoryFile::readAt(int64_t offset, char* data, size_t size, size_t* got, std::string* err) {
  if (!open_ || offset < 0) return fail(err, "Bad file descriptor");
  // A start past the end is pulled back to the end, so such a read succeeds with nothing: with 5
  // bytes held, offset 9 gives from = 5 and *got = 0.
  size_t from = std::min(bytes.size(), static_cast<size_t>(offset));
  *got = std::min(size, bytes.size() - from);
  std::copy_n(bytes.data() + from, *got, data);
  return true;
}

bool MemoryFile::write(const char* data, size_t size, std::string* err) {
  size_t at = position_;
  bool ok = writeAt(static_cast<int64_t>(at), data, size, err);
  // The position moves by what fitted even when the disk filled up: at 8 with capacity 10, writing
  // 5 bytes fails and leaves it at 10.
  position_ = at + std::min(size, capacity > at ? capacity - at : 0);
  return ok;
}

bool MemoryFile::writeAt(int64_t offset, const char* data, size_t size, std::string* err) {
  if (!open_ || offset < 0) return fail(err, "Bad file descriptor");
  size_t at = static_cast<size_t>(offset);
  size_t room = capacity > at ? capacity - at : 0;
  size_t taken = std::min(size, room);
  if (taken > 0) {
    // A write that starts beyond the end fills the gap with zero bytes first.
    if (bytes.size() < at + taken) bytes.resize(at + taken, '\0');
    bytes.replace(at, taken, data, taken);
  }
  if (taken < size) return fail(err, "No space left on device");
  return true;
}

bool MemoryFile::rewind(std::string* err) {
  if (!open_) return fail(err, "Bad file descriptor");
  position_ = 0;
  return true;
}

bool MemoryFile::size(int64_t* out, std::string* err) const {
  if (!open_) return fail(err, "Bad file descriptor");
  *out = static_cast<int64_t>(bytes.size());
  return true;
}

bool MemoryFile::truncate(int64_t length, std::string* err) {
  if (!open_ || length < 0) return fail(err, "Bad file descriptor");
  bytes.resize(static_cast<size_t>(length), '\0');
  return true;
}

bool MemoryFile::sync(std::string* err) {
  if (!open_) return fail(err, "Bad file descriptor");
  // Counted before the failure check, so a sync made to fail counts too.
  ++syncs;
  if (failSync) return fail(err, "Input/output error");
  return true;
}

bool MemoryFile::close(std::string* /*err*/) {
  open_ = false;
  return true;
}
