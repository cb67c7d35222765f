#ifndef PLATFORM_PROGRAM_OUTPUT_H_
#define PLATFORM_PROGRAM_OUTPUT_H_

#include <string>

/// The text of --version, line ends included: the program and its version,
/// the copyright line and the licence named in one line, as command-line
/// tools print it.
std::string versionText(const std::string& program, const std::string& version);

/// Writes all of `text` (what --help, --version or --list-ports print) to
/// `fd`. Returns the exit status: 0, or 1 when the text could not be written
/// whole, after "PROGRAM: cannot write the output: REASON" went to `errFd`.
int printOutput(int fd, int errFd, const std::string& program, const std::string& text);

#endif  // PLATFORM_PROGRAM_OUTPUT_H_
