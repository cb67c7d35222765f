#ifndef PLATFORM_WRITE_ALL_H_
#define PLATFORM_WRITE_ALL_H_

#include <cstddef>
#include <cstdint>
#include <string>

/// Writes all `size` bytes of `data` to `fd`, going on after a signal cuts a
/// write short. A non-blocking descriptor that is full is given `stallMs` to
/// take more each time (0: no wait). On failure returns false with errno left
/// as the failing call set it (ENOSPC when the system took nothing, EAGAIN
/// when the descriptor stayed full) and the reason in *err (see fail.h).
bool writeAll(int fd, const char* data, size_t size, std::string* err, int stallMs = 0);

/// writeAll() at byte `offset` of a file; the file position stays unused.
bool writeAllAt(int fd, const char* data, size_t size, int64_t offset, std::string* err);

#endif  // PLATFORM_WRITE_ALL_H_
