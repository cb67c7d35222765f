#include "fixedfile/coordinate_text.h"

#include <cmath>
#include <cstdint>

namespace {

/// A field's characters, right-justified in its width: `digits` holds them
/// at text[40 - length, 40).
struct Field {
  char text[40];
  size_t length = 0;
  bool fits = true;  ///< the characters needed no more than the width
  const char* digits() const { return text + sizeof text - length; }
};

/// The whole part, ".", `decimals` digits of the fraction and ","; "-" in
/// front of a negative value. |value| must be below 1e15.
Field fieldDigits(double value, double scale, int decimals, size_t width) {
  double a = std::fabs(value);
  double whole = std::floor(a);
  double f = std::nearbyint(scale + (a - whole) * scale);  // halves to even
  if (f >= 2 * scale) {
    whole += 1;
    f = scale;
  }
  // Written from the end: ",", the fraction's last digits, ".", the whole part.
  Field field;
  char* at = field.text + sizeof field.text;
  *--at = ',';
  uint64_t fraction = static_cast<uint64_t>(f);
  for (int i = 0; i < decimals; ++i, fraction /= 10) *--at = static_cast<char>('0' + fraction % 10);
  *--at = '.';
  uint64_t w = static_cast<uint64_t>(whole);
  do {
    *--at = static_cast<char>('0' + w % 10);
    w /= 10;
  } while (w != 0);
  if (value < 0) *--at = '-';
  field.length = static_cast<size_t>(field.text + sizeof field.text - at);
  field.fits = field.length <= width;
  return field;
}

/// Appends the field right-justified in `width`.
void appendField(const Field& field, size_t width, std::string* out) {
  out->append(width - field.length, ' ');
  out->append(field.digits(), field.length);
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
  appendField(t, kWidth, out);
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
  appendField(t, kWidth, out);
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
