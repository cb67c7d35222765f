// The last words of the program on Windows, where the C runtime's standard
// error takes what it is given or fails: a plain write.

#include "platform/terminal_output.h"
#include "platform/write_all.h"

bool TerminalOutput::tell(int fd, const std::string& text, int) {
  return writeAll(fd, text.data(), text.size(), nullptr);
}
