#ifndef TESTING_FIXED_FILE_TEXT_H_
#define TESTING_FIXED_FILE_TEXT_H_

#include <string>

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

#endif  // TESTING_FIXED_FILE_TEXT_H_
