#ifndef TESTING_FILE_BYTES_H_
#define TESTING_FILE_BYTES_H_

#include <string>

/// Reads the whole of a file into *bytes; false when it cannot be opened.
bool readFileBytes(const std::string& path, std::string* bytes);

/// The whole content of a file ("" when it cannot be read).
std::string readFile(const std::string& path);

/// Replaces a file's content with exactly `bytes`.
void writeFile(const std::string& path, const std::string& bytes);

/// Adds `bytes` at a file's end in one write, as a program writing a log does.
void appendFile(const std::string& path, const std::string& bytes);

/// For a file that another process is still writing: its content once it
/// holds at least `size` bytes, or what it holds after `seconds` (a guard
/// against hanging, not a speed goal).
std::string readFileOnceItHasAtLeast(const std::string& path, size_t size, double seconds = 20);

/// For a file that another process is still writing: its content once
/// `text` appears in it, or what it holds after `seconds`.
std::string readFileOnceItHolds(const std::string& path, const std::string& text,
                                double seconds = 20);

/// For a file that another process is still writing: its content once it is
/// exactly `expected`, or what it holds after `seconds`.
std::string readFileOnceItIs(const std::string& path, const std::string& expected,
                             double seconds = 20);

#endif  // TESTING_FILE_BYTES_H_
