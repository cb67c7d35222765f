#ifndef FIXEDFILE_COORDINATE_TEXT_H_
#define FIXEDFILE_COORDINATE_TEXT_H_

#include <string>

/// The text of one numeric record field and the value the file then holds.
struct FieldText {
  std::string text;
  double value;
};

/// North or east: 18 characters, right-justified, 8 decimals, ending in ",".
/// Values above -10000000 and below 100000000 are kept (the fraction rounded
/// to 8 decimals, halves to even); any other value, a value that only reaches
/// -10000000 by rounding, and a value that is not a number, are stored as
/// 99999999.
FieldText formatCoordinate(double value);

/// Elevation: 12 characters, right-justified, 5 decimals, ending in ",".
/// Values from -9999 up to below 100000 are kept; any other value, a value
/// that only reaches 100000 by rounding, and a value that is not a number, are
/// stored as -9999 (no elevation).
FieldText formatElevation(double value);

/// The same texts appended to *out, without a string of their own; they
/// return the value the file then holds.
double appendCoordinate(double value, std::string* out);
double appendElevation(double value, std::string* out);

#endif  // FIXEDFILE_COORDINATE_TEXT_H_
