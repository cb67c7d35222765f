#ifndef PROGRAM_PROGRAM_EXIT_H_
#define PROGRAM_PROGRAM_EXIT_H_

#include <string>

/// Thrown by the abort sequence once the HP-71 has been told to end; it
/// unwinds to main, so that every open file and the terminal are closed by
/// their owners, and main returns `status`.
struct ProgramExit {
  int status;
  /// Why the program ends, for main to show once the terminal is restored;
  /// "" after ESC or a stop signal.
  std::string reason = "";
};

#endif  // PROGRAM_PROGRAM_EXIT_H_
