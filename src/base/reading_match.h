#ifndef BASE_READING_MATCH_H_
#define BASE_READING_MATCH_H_

#include <string>

/// Whether a value read back from the HP-71 is the value that was sent, at
/// the precision of the reading. Both are taken as plain decimal numbers
/// (blanks around them, a sign, digits and a decimal point; no exponent):
/// they match when the value sent lies within half a unit of the reading's
/// last decimal, so "5000.12340000" matches "5000.1234", "101.25" matches
/// "101.250", and "5000.12345" matches both "5000.1234" and "5000.1235"
/// (either rounding of a half), while "5012.77" does not match "5013.77".
/// A reading with more decimals than the value sent must agree in all of
/// them. When either text is not a plain decimal number they match only as
/// the same text, blanks around them aside.
bool matchesAtReadingPrecision(const std::string& sent, const std::string& reading);

/// The link's no-elevation value, -999999, in any plain decimal form.
bool isLinkNoElevation(const std::string& text);

#endif  // BASE_READING_MATCH_H_
