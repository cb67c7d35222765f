#ifndef CSVFILE_CSV_NUMBER_H_
#define CSVFILE_CSV_NUMBER_H_

#include <cstdint>
#include <string>

/// Whether `text` is one number as the HP-71 reads it, written the way a
/// spreadsheet writes numbers: blanks around it, an optional sign, digits
/// with an optional point and fraction (or a point and a fraction), an
/// optional exponent (E or e, an optional sign, digits). Nothing else, so
/// that the HP-71 never reads a value other than the one the file means.
/// NUL characters, which never reach the HP-71, are left out first.
/// *value (when given) gets the number.
bool readsAsNumber(const std::string& text, double* value = nullptr);

/// What field 1 of a line is as a point number.
enum class PointNumberKind {
  kPoint,         ///< a whole number from 1 to 2147483647
  kEmpty,         ///< no text at all
  kNotANumber,    ///< text, but not one number
  kNotWhole,      ///< a number with a fraction
  kBelowOne,      ///< 0 or below, within the 32-bit range
  kBeyond32Bits,  ///< a whole number beyond the 32-bit range
};

/// Reads field 1; *number gets the point number when it is one.
PointNumberKind pointNumberKind(const std::string& text, int32_t* number);

#endif  // CSVFILE_CSV_NUMBER_H_
