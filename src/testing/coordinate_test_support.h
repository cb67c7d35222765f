#ifndef TESTING_COORDINATE_TEST_SUPPORT_H_
#define TESTING_COORDINATE_TEST_SUPPORT_H_

#include <string>
#include <vector>

#include "testing/fixed_file_text.h"
#include "testing/scratch_dir.h"
#include "testing/scripted_hp71.h"
#include "testing/test_program.h"

/// For tests: the lines, each followed by CR LF.
inline std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

/// For tests: the exchanges of values the PC sends one by one, each after a
/// request line of the HP-71 and the pacing pause; the HP-71 requests the
/// next value after each.
inline void addPacedValues(std::vector<Exchange>* script, const std::vector<std::string>& values) {
  for (const std::string& v : values) script->push_back({v + "\r\n", "NEXT\r\n", true});
}

#endif  // TESTING_COORDINATE_TEST_SUPPORT_H_
