#ifndef COORDXFER_LISTING_FIELD_H_
#define COORDXFER_LISTING_FIELD_H_

#include <string>

/// One numeric field of a listing line: `positions` places before the decimal
/// point and `decimals` after it (none and no point when 0). The value is
/// rounded to the decimals and right-justified with blanks; a value below 1
/// in magnitude shows one "0" before the point; "-" stands directly before
/// the first digit and takes one of the positions. A value that needs more
/// room is printed in full behind "%", and the field grows by that much; an
/// infinite value prints as "%INF" or "%-INF".
std::string listingField(double value, int positions, int decimals);

#endif  // COORDXFER_LISTING_FIELD_H_
