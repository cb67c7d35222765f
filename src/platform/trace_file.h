#ifndef PLATFORM_TRACE_FILE_H_
#define PLATFORM_TRACE_FILE_H_

#include <cstddef>
#include <string>

#include "platform/file_identity.h"

/// The system's part of the wire trace (WireTrace): its file, opened for
/// appending and written without ever waiting for it.

/// Opens `path` for appending, creating it, and tells in *identity which
/// file it is. -1 with errno set when it cannot.
int openTraceFile(const std::string& path, FileIdentity* identity);

/// Writes what the file takes of `data` now, going on after a signal: how
/// many bytes it took, 0 when it takes nothing now, -1 after a failure with
/// the reason's errno in *errnum (ENOSPC when the system took nothing).
long long writeTraceSome(int fd, const char* data, size_t size, int* errnum);

/// Waits at most `ms` for the file to take more; false when it has not.
bool waitForTraceRoom(int fd, int ms);

void closeTraceFile(int fd);

#endif  // PLATFORM_TRACE_FILE_H_
