#include "coordxfer/listing_field.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

/// The value as it is written (the shortest decimal text that reads back as
/// it), rounded in decimal to `decimals` places, halves away from zero, in
/// fixed notation; a value that rounds to zero has no sign.
std::string roundedAsWritten(double value, int decimals) {
  char buf[64];
  std::to_chars_result r =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string text(buf, r.ptr);  // "-1.01205e+02", "5e-01"
  bool negative = text[0] == '-';
  size_t e = text.find('e');
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  int exponent = std::atoi(text.c_str() + e + 1);

  // The digits down to the last decimal, as an integer in units of that decimal.
  long kept = static_cast<long>(exponent) + 1 + decimals;
  std::string units;
  bool up = false;
  if (kept >= 0) {
    size_t k = static_cast<size_t>(kept);
    units = digits.substr(0, k);
    if (units.size() < k) units.append(k - units.size(), '0');
    up = k < digits.size() && digits[k] >= '5';
  }
  if (up) {
    size_t i = units.size();
    while (i > 0 && units[i - 1] == '9') units[--i] = '0';
    if (i == 0)
      units.insert(units.begin(), '1');
    else
      ++units[i - 1];
  }
  size_t width = static_cast<size_t>(decimals) + 1;
  if (units.size() < width) units.insert(0, width - units.size(), '0');
  size_t lead = units.find_first_not_of('0');
  // Leading zeros off, but one before the point.
  size_t cut = std::min(lead == std::string::npos ? units.size() : lead, units.size() - width);
  units.erase(0, cut);
  if (decimals > 0) units.insert(units.size() - static_cast<size_t>(decimals), ".");
  if (negative && lead != std::string::npos) units.insert(units.begin(), '-');
  return units;
}

}  // namespace

std::string listingField(double value, int positions, int decimals) {
  if (std::isnan(value)) return "%NAN";
  if (std::isinf(value)) return value < 0 ? "%-INF" : "%INF";

  if (decimals < 0) decimals = 0;
  if (decimals > 20) decimals = 20;
  std::string text = roundedAsWritten(value, decimals);

  size_t width = static_cast<size_t>(positions) + (decimals > 0 ? 1 + decimals : 0);
  if (text.size() > width) return "%" + text;
  return std::string(width - text.size(), ' ') + text;
}
