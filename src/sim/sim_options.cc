/*
 * Holds the garbage reply bytes and a recursive wildcard match.
 */
#include "sim/sim_options.h"

const char kGarbage[] = "\x00\x80\xff\x1b\r\x7f\n~";
// Leaves out the literal's closing NUL; strlen would stop at the leading one.
const size_t kGarbageSize = sizeof(kGarbage) - 1;

bool nameMatches(const std::string& pattern, const std::string& name) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    // Starting at 0 lets "*" match nothing.
    for (size_t skip = 0; skip <= name.size(); ++skip)
      if (nameMatches(pattern.substr(1), name.substr(skip))) return true;
    return false;
  }
  return !name.empty() && pattern[0] == name[0] && nameMatches(pattern.substr(1), name.substr(1));
}
