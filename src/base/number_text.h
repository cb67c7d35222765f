#ifndef BASE_NUMBER_TEXT_H_
#define BASE_NUMBER_TEXT_H_

#include <cstdint>
#include <string>

/// The text with every blank (code 32) removed; tabs and all else stay in order.
std::string removeBlanks(const std::string& text);

/// Decimal text of an integer: a blank before values of 0 and above, "-" before
/// negative ones (12 gives " 12", -5 gives "-5").
std::string decimalText(int64_t value);

/// Numeric value of a text: blanks, tabs, CR and LF anywhere are ignored; an
/// optional sign, digits, an optional fraction and an optional exponent (E or
/// D, either case) are read from the start up to the first character that
/// cannot continue the number. A text that does not begin with a number is 0.
/// Values too large for a double come back as an infinity of the right sign.
double numericValue(const std::string& text);
/// The same reading, always through strtod (numericValue takes this way for
/// numbers of many digits or a large exponent).
double numericValueByStrtod(const std::string& text);

/// Rounds to the nearest integer, halves to even. Returns false when the
/// rounded value lies outside the 32-bit range (or is not a number); *out then
/// holds the nearest 32-bit bound (0 for a NaN).
bool roundToInt32(double value, int32_t* out);

/// The same for the 16-bit values of the HP-71 (description widths).
bool roundToInt16(double value, int16_t* out);

/// Shorthands for replies: numericValue, rounded, saturated at the bounds.
int32_t int32Value(const std::string& text);
int16_t int16Value(const std::string& text);

/// Upper-cases a to z; every other character stays as it is.
std::string upperCase(const std::string& text);

#endif  // BASE_NUMBER_TEXT_H_
