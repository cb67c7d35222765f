#include "fixedfile/coordinate_text.h"

#include <cmath>
#include <cstdint>

namespace {

/// A field's characters, right-justified in `width` (at most 40).
struct Field {
  char text[40];
  size_t width = 0;
  bool fits = true;  ///< the characters needed no more than `width`
};

/// The whole part, ".", `decimals` digits of the fraction and ","; "-" in
/// front of a negative value; right-justified in `width`. |value| must be
/// below 1e15.
Field fieldDigits(double value, double scale, int decimals, size_t width) {
  double a = std::fabs(value);
  double whole = std::floor(a);
  double f = std::nearbyint(scale + (a - whole) * scale);  // halves to even
  if (f >= 2 * scale) {
    whole += 1;
    f = scale;
  }
  // Written from the end: ",", the fraction's last digits, ".", the whole part.
  char backwards[40];
  size_t n = 0;
  backwards[n++] = ',';
  uint64_t fraction = static_cast<uint64_t>(f);
  for (int i = 0; i < decimals; ++i, fraction /= 10)
    backwards[n++] = static_cast<char>('0' + fraction % 10);
  backwards[n++] = '.';
  uint64_t w = static_cast<uint64_t>(whole);
  do {
    backwards[n++] = static_cast<char>('0' + w % 10);
    w /= 10;
  } while (w != 0);
  if (value < 0) backwards[n++] = '-';
  Field field;
  field.width = width;
  field.fits = n <= width;
  if (!field.fits) return field;
  size_t at = 0;
  for (; at < width - n; ++at) field.text[at] = ' ';
  while (n > 0) field.text[at++] = backwards[--n];
  return field;
}

}  // namespace

double appendCoordinate(double value, std::string* out) {
  const size_t kWidth = 18;
  if (!(value > -10000000.0 && value < 100000000.0)) value = 99999999.0;
  Field t = fieldDigits(value, 100000000.0, 8, kWidth);
  if (!t.fits) {
    // Rounded up to -10000000, which lies outside the field's range.
    value = 99999999.0;
    t = fieldDigits(value, 100000000.0, 8, kWidth);
  }
  out->append(t.text, t.width);
  return value;
}

double appendElevation(double value, std::string* out) {
  const size_t kWidth = 12;
  if (!(value >= -9999.0 && value < 100000.0)) value = -9999.0;
  Field t = fieldDigits(value, 100000.0, 5, kWidth);
  if (!t.fits) {
    // Rounded up to 100000, which lies outside the field's range.
    value = -9999.0;
    t = fieldDigits(value, 100000.0, 5, kWidth);
  }
  out->append(t.text, t.width);
  return value;
}

FieldText formatCoordinate(double value) {
  FieldText field;
  field.value = appendCoordinate(value, &field.text);
  return field;
}

FieldText formatElevation(double value) {
  FieldText field;
  field.value = appendElevation(value, &field.text);
  return field;
}
