#ifndef TESTING_COORDINATE_TEST_SUPPORT_H_
#define TESTING_COORDINATE_TEST_SUPPORT_H_

#include <string>
#include <vector>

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

/// For tests: a fixed-record header line of width w with the last point
/// field (6 characters) and the first point field (5 characters).
inline std::string fixedHeader(int w, const std::string& last6, const std::string& first5,
                               bool figures = false) {
  std::string h = figures ? "2CORD      ,     ,          Halvorine plan and profile figures "
                            "uploaded from Quintavellorn"
                          : "2CORD      ,     ,          Coordinates uploaded from Quintavellorn";
  h.append(116 - h.size(), ' ');
  h += std::to_string(w) + std::string(2 * (w - 10), ' ') + "\r\n";
  h.replace(5, 6, last6);
  h.replace(12, 5, first5);
  return h;
}

/// For tests: a record from its three field texts and a description
/// already of the file's width.
inline std::string fixedRecord(const std::string& north, const std::string& east,
                               const std::string& elevation, const std::string& description) {
  auto right = [](const std::string& s, size_t n) { return std::string(n - s.size(), ' ') + s; };
  return right(north, 17) + "," + right(east, 17) + "," + right(elevation, 11) + "," + description +
         "\r\n";
}

/// For tests: the empty record of width w that gap filling writes.
inline std::string emptyRecord(int w) {
  return fixedRecord("0.00000000", "0.00000000", "-9999.00000", std::string(w, ' '));
}

#endif  // TESTING_COORDINATE_TEST_SUPPORT_H_
