/*
 * Builds the version text, and writes a command's text whole, turning a failed write into a
 * message and an exit status.
 */
#include "platform/program_output.h"

#include "platform/write_all.h"

std::string versionText(const std::string& program, const std::string& version) {
  return program + " " + version +
         "\n"
         "Copyright (C) 2026 the hp71link developers\n"
         "License MIT: <https://opensource.org/license/mit>\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

int printOutput(int fd, int errFd, const std::string& program, const std::string& text) {
  std::string err;
  if (writeAll(fd, text.data(), text.size(), &err)) return 0;
  std::string message = program + ": cannot write the output: " + err + "\n";
  // If this write fails too, there is nowhere left to report it, so its result is ignored and the
  // status stays 1.
  writeAll(errFd, message.data(), message.size(), nullptr);
  return 1;
}
