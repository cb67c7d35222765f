#ifndef PLATFORM_FAIL_H_
#define PLATFORM_FAIL_H_

#include <string>

// How the program says what went wrong.
//
// One-shot operations return bool and take a trailing `std::string* err`:
// true on success; on failure false, with *err (when err is not null) set to
// a reason fit to show the operator ("JOB12.TXT: No space left on device").
//
// Streaming file classes (readers and writers that keep a file open) return
// bool from each operation and keep the first failure's reason, readable
// through `error()`; after a failure they write nothing more.

/// Stores the reason in *err when err is not null; returns false.
bool fail(std::string* err, std::string reason);

/// fail() with "what: " and the system's text for errnum.
bool failErrno(std::string* err, const std::string& what, int errnum);

#endif  // PLATFORM_FAIL_H_
