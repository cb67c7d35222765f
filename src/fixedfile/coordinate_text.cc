#include "fixedfile/coordinate_text.h"

#include <cmath>
#include <cstdint>

namespace {

/// The whole part, ".", `decimals` digits of the fraction and ","; "-" in
/// front of a negative value. |value| must be below 1e15.
std::string fieldDigits(double value, double scale, int decimals) {
  double a = std::fabs(value);
  double whole = std::floor(a);
  double f = std::nearbyint(scale + (a - whole) * scale);  // halves to even
  if (f >= 2 * scale) {
    whole += 1;
    f = scale;
  }
  std::string fraction = std::to_string(static_cast<int64_t>(f));
  std::string t = std::to_string(static_cast<int64_t>(whole)) + "." +
                  fraction.substr(fraction.size() - static_cast<size_t>(decimals)) + ",";
  if (value < 0) t = "-" + t;
  return t;
}

FieldText rightJustified(std::string text, double value, size_t width) {
  return {std::string(width - text.size(), ' ') + text, value};
}

}  // namespace

FieldText formatCoordinate(double value) {
  const size_t kWidth = 18;
  if (!(value > -10000000.0 && value < 100000000.0)) value = 99999999.0;
  std::string t = fieldDigits(value, 100000000.0, 8);
  if (t.size() > kWidth) {
    // Rounded up to -10000000, which lies outside the field's range.
    value = 99999999.0;
    t = fieldDigits(value, 100000000.0, 8);
  }
  return rightJustified(t, value, kWidth);
}

FieldText formatElevation(double value) {
  const size_t kWidth = 12;
  if (!(value >= -9999.0 && value < 100000.0)) value = -9999.0;
  std::string t = fieldDigits(value, 100000.0, 5);
  if (t.size() > kWidth) {
    // Rounded up to 100000, which lies outside the field's range.
    value = -9999.0;
    t = fieldDigits(value, 100000.0, 5);
  }
  return rightJustified(t, value, kWidth);
}
