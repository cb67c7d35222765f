#include "coordxfer/listing_field.h"

#include <charconv>
#include <cmath>

std::string listingField(double value, int positions, int decimals) {
  if (std::isnan(value)) return "%NAN";
  if (std::isinf(value)) return value < 0 ? "%-INF" : "%INF";

  // Room for the largest double in full: 309 digits, sign, point, decimals.
  if (decimals < 0) decimals = 0;
  if (decimals > 20) decimals = 20;
  char buf[400];
  std::to_chars_result r =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  std::string text(buf, r.ec == std::errc() ? r.ptr : buf);

  // A value that rounds to zero is printed without its sign.
  if (text[0] == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);

  size_t width = static_cast<size_t>(positions) + (decimals > 0 ? 1 + decimals : 0);
  if (text.size() > width) return "%" + text;
  return std::string(width - text.size(), ' ') + text;
}
