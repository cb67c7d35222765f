/*
 * Walks the output once, copying ordinary bytes and stepping over control sequences, with the
 * index at the start of a character or sequence on each round. A sequence cut short ends the walk,
 * and its bytes are dropped.
 */
#include "testing/plain_screen.h"

#include <cstdlib>

std::string plainScreen(const std::string& output) {
  std::string plain;
  for (size_t i = 0; i < output.size();) {
    char c = output[i];
    if (c == '\r' || c == '\a') {
      ++i;
      continue;
    }
    if (c != '\x1b') {
      plain += c;
      ++i;
      continue;
    }
    if (i + 1 >= output.size()) break;
    char kind = output[i + 1];
    if (kind == '[') {
      // CSI: parameter and intermediate bytes up to a final byte.
      size_t end = i + 2;
      while (end < output.size() && !(output[end] >= 0x40 && output[end] <= 0x7E)) ++end;
      if (end >= output.size()) break;
      if (output[end] == 'C') {
        std::string count = output.substr(i + 2, end - i - 2);
        int n = count.empty() ? 1 : std::atoi(count.c_str());
        // ESC [ 3 C gives three blanks; a missing or zero count gives one.
        plain.append(static_cast<size_t>(n > 0 ? n : 1), ' ');
      }
      i = end + 1;
    } else if (kind == ']') {
      // OSC (the window title): up to BEL or ESC backslash.
      size_t end = output.find_first_of("\a\x1b", i + 2);
      if (end == std::string::npos) break;
      // BEL is one byte, the ESC backslash ending two.
      i = end + (output[end] == '\a' ? 1 : 2);
    } else {
      i += 2;
    }
  }
  return plain;
}
