#ifndef COORDXFER_LISTING_FIELD_H_
#define COORDXFER_LISTING_FIELD_H_

#include <string>

/// One numeric field of a listing line: `positions` places before the decimal
/// point and `decimals` after it (none and no point when 0). The value is
/// rounded to the decimals as it is written (its shortest decimal text), in
/// decimal, halves away from zero, so 101.205 prints as 101.21 as 102.305
/// prints as 102.31; it is right-justified with blanks; a value below 1
/// in magnitude shows one "0" before the point; "-" stands directly before
/// the first digit and takes one of the positions. A value that needs more
/// room is printed in full behind "%", and the field grows by that much; an
/// infinite value prints as "%INF" or "%-INF".
std::string listingField(double value, int positions, int decimals);

#endif  // COORDXFER_LISTING_FIELD_H_
