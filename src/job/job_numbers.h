#ifndef JOB_JOB_NUMBERS_H_
#define JOB_JOB_NUMBERS_H_

#include <string>

/// Whether `text` is one number as the files write it: blanks around it
/// allowed, an optional sign, digits with an optional fraction (one digit at
/// least), an optional exponent (E or e). *value (when given) gets its value.
bool readNumber(const std::string& text, double* value);

/// readNumber for the plain decimals the files mostly hold: a sign, at most
/// 15 digits and a point, nothing else. False for any other text (which
/// readNumber may still read).
bool readPlainDecimal(const std::string& text, double* value);

/// Whether two numbers (readNumber texts) are the same decimal value exactly,
/// compared as written rather than as doubles: "5000.1234" and
/// "5000.12340000" are, "0" and "-0.0" too; "0.1" and "0.10000000000000001"
/// are not.
bool sameNumber(const std::string& a, const std::string& b);

/// The number `text` written with exactly `decimals` decimals and without a
/// sign for a plus, when that changes nothing of its value; "" when the text
/// holds more decimals than that (or is no plain decimal). "-12.5" with 3
/// gives "-12.500", "007" gives "7.000", "1.23456" with 3 gives "".
std::string withDecimals(const std::string& text, int decimals);
/// The same appended to *out; false (nothing appended) where withDecimals
/// gives "".
bool appendWithDecimals(const std::string& text, int decimals, std::string* out);

#endif  // JOB_JOB_NUMBERS_H_
