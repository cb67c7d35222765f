#include "coordxfer/listing_field.h"

#include <cmath>
#include <cstdio>
#include <vector>

std::string listingField(double value, int positions, int decimals) {
  if (std::isnan(value)) return "%NAN";
  if (std::isinf(value)) return value < 0 ? "%-INF" : "%INF";

  int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  std::vector<char> buf(static_cast<size_t>(size) + 1);
  std::snprintf(buf.data(), buf.size(), "%.*f", decimals, value);
  std::string text(buf.data(), static_cast<size_t>(size));

  // A value that rounds to zero is printed without its sign.
  if (text[0] == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);

  size_t width = static_cast<size_t>(positions) + (decimals > 0 ? 1 + decimals : 0);
  if (text.size() > width) return "%" + text;
  return std::string(width - text.size(), ' ') + text;
}
